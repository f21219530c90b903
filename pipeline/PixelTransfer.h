// Moving a frame's pixels between a host world and the work buffers, one implementation for the
// three pixel types.
//
// Copy-in fills plane A with the input's red, green and blue in the scale of its depth and the
// mask with its opacity. Write-back stores plane A into the output's red, green and blue; alpha is
// never written, so it stays the host's copy of the input's alpha. Pixels outside a smaller
// output world are skipped. Rows are addressed through the world's signed rowbytes. Rows are
// shared out over a team of BAND_COUNT threads, as the passes are; the calls return when every
// row is done.
#pragma once

#include <cstdint>

#include "TavikHostApi.h"

namespace tavik {

// Reads input.width * input.height pixels.
template <typename Pixel>
void CopyIn(const PF_EffectWorld& input, float* plane_a, std::uint8_t* mask);

// plane_a holds width * height pixels.
template <typename Pixel>
void WriteBack(const float* plane_a, std::int32_t width, std::int32_t height,
               const PF_EffectWorld& output);

extern template void CopyIn<PF_Pixel8>(const PF_EffectWorld&, float*, std::uint8_t*);
extern template void CopyIn<PF_Pixel16>(const PF_EffectWorld&, float*, std::uint8_t*);
extern template void CopyIn<PF_PixelFloat>(const PF_EffectWorld&, float*, std::uint8_t*);
extern template void WriteBack<PF_Pixel8>(const float*, std::int32_t, std::int32_t,
                                          const PF_EffectWorld&);
extern template void WriteBack<PF_Pixel16>(const float*, std::int32_t, std::int32_t,
                                           const PF_EffectWorld&);
extern template void WriteBack<PF_PixelFloat>(const float*, std::int32_t, std::int32_t,
                                              const PF_EffectWorld&);

}  // namespace tavik
