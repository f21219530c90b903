#include "pipeline/PixelTransfer.h"

#include <algorithm>
#include <cstddef>

#include "pipeline/PixelConversions.h"

namespace tavik {
namespace {

// Row y of a world; rowbytes may be negative (bottom-up worlds) and y * rowbytes may exceed
// 32 bits.
template <typename Pixel, typename Byte>
Pixel* RowOf(const PF_EffectWorld& world, std::int32_t y) {
  Byte* base = reinterpret_cast<Byte*>(world.data);
  return reinterpret_cast<Pixel*>(base + std::ptrdiff_t{world.rowbytes} * y);
}

}  // namespace

template <typename Pixel>
void CopyIn(const PF_EffectWorld& input, float* planeA, std::uint8_t* mask) {
  using Convert = PixelConversion<Pixel>;
  const std::int64_t width = input.width;
  for (std::int32_t y = 0; y < input.height; ++y) {
    const Pixel* row = RowOf<const Pixel, const unsigned char>(input, y);
    for (std::int32_t x = 0; x < input.width; ++x) {
      const std::int64_t p = y * width + x;
      planeA[3 * p] = Convert::ToPlane(row[x].red);
      planeA[3 * p + 1] = Convert::ToPlane(row[x].green);
      planeA[3 * p + 2] = Convert::ToPlane(row[x].blue);
      mask[p] = Convert::Opacity(row[x].alpha);
    }
  }
}

template <typename Pixel>
void WriteBack(const float* planeA, std::int32_t width, std::int32_t height,
               const PF_EffectWorld& output) {
  using Convert = PixelConversion<Pixel>;
  const std::int32_t rows = std::min(height, output.height);
  const std::int32_t columns = std::min(width, output.width);
  for (std::int32_t y = 0; y < rows; ++y) {
    Pixel* row = RowOf<Pixel, unsigned char>(output, y);
    for (std::int32_t x = 0; x < columns; ++x) {
      const std::int64_t p = y * std::int64_t{width} + x;
      row[x].red = Convert::FromPlane(planeA[3 * p]);
      row[x].green = Convert::FromPlane(planeA[3 * p + 1]);
      row[x].blue = Convert::FromPlane(planeA[3 * p + 2]);
    }
  }
}

template void CopyIn<PF_Pixel8>(const PF_EffectWorld&, float*, std::uint8_t*);
template void CopyIn<PF_Pixel16>(const PF_EffectWorld&, float*, std::uint8_t*);
template void CopyIn<PF_PixelFloat>(const PF_EffectWorld&, float*, std::uint8_t*);
template void WriteBack<PF_Pixel8>(const float*, std::int32_t, std::int32_t, const PF_EffectWorld&);
template void WriteBack<PF_Pixel16>(const float*, std::int32_t, std::int32_t,
                                    const PF_EffectWorld&);
template void WriteBack<PF_PixelFloat>(const float*, std::int32_t, std::int32_t,
                                       const PF_EffectWorld&);

}  // namespace tavik
