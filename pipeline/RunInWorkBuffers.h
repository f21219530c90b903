// The frame around a schedule's repetitions: band tables, work buffers, copy-in, write-back and
// release. The repetitions see only floats and bytes, so they are the same for every depth; a
// float frame's first row pass may take the input's pixels itself and its last pass write the
// output's, which spares the copy-in and the write-back each a sweep of a frame through memory.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "TavikHostApi.h"
#include "pipeline/LockedFrame.h"
#include "pipeline/PixelTransfer.h"
#include "pipeline/WorkBufferSizes.h"
#include "pipeline/WorkBuffers.h"

namespace tavik {

// The output's pixels as float rows, for a float frame whose output holds every input pixel.
template <typename Pixel>
std::optional<FloatPixelRows> DirectOutputPixels(const PF_EffectWorld& input,
                                                 const PF_EffectWorld& output) {
  if constexpr (std::is_same_v<Pixel, PF_PixelFloat>) {
    if (output.data != nullptr && output.width >= input.width && output.height >= input.height) {
      return FloatPixelRows{reinterpret_cast<unsigned char*>(output.data), output.rowbytes};
    }
  }
  return std::nullopt;
}

// Which pass a schedule runs first: a row pass, or a column pass or none.
enum class FirstPass { ROWS, NONE_OR_COLUMNS };

// The input's pixels as float rows, for a float frame whose first pass is a row pass.
template <typename Pixel>
std::optional<FloatPixelRows> DirectInputPixels(const PF_EffectWorld& input, FirstPass first) {
  if constexpr (std::is_same_v<Pixel, PF_PixelFloat>) {
    if (first == FirstPass::ROWS && input.data != nullptr) {
      return FloatPixelRows{reinterpret_cast<unsigned char*>(input.data), input.rowbytes};
    }
  }
  return std::nullopt;
}

// Runs repetitions(const LockedFrame&) after copy-in (or with the input's pixels, which the first
// pass then takes itself), with a taps buffer of taps_count floats, then writes plane A back
// unless the repetitions answer that their last pass wrote the output's pixels. When the host
// cannot provide a buffer, what was obtained is released and the output keeps the host's copy of
// the input.
template <typename Pixel, typename Repetitions>
void RunInWorkBuffers(PF_InData* in_data, const PF_EffectWorld& input, const PF_EffectWorld& output,
                      std::int64_t taps_count, FirstPass first, const Repetitions& repetitions) {
  const BandTable rows = MakeBandTable(input.height);
  const BandTable columns = MakeBandTable(input.width);
  const auto counts = CountWorkBuffers(input.width, input.height, taps_count);
  if (!counts) return;

  WorkBuffers buffers(in_data, *counts);
  if (buffers.Ready()) {
    const std::optional<FloatPixelRows> in = DirectInputPixels<Pixel>(input, first);
    if (!in) CopyIn<Pixel>(input, buffers.PlaneA(), buffers.Mask());
    const std::optional<FloatPixelRows> out = DirectOutputPixels<Pixel>(input, output);
    const bool output_written = repetitions(
        LockedFrame{buffers.Mask(), buffers.PlaneA(), buffers.PlaneB(), buffers.Taps(), input.width,
                    input.height, rows, columns, out ? &*out : nullptr, in ? &*in : nullptr});
    if (!output_written) WriteBack<Pixel>(buffers.PlaneA(), input.width, input.height, output);
  }
  buffers.Release();
}

}  // namespace tavik
