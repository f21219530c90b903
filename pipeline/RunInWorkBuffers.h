// The frame around a schedule's repetitions: band tables, work buffers, copy-in, write-back and
// release. The repetitions see only floats and bytes, so they are the same for every depth.
#pragma once

#include <cstdint>

#include "TavikHostApi.h"
#include "pipeline/LockedFrame.h"
#include "pipeline/PixelTransfer.h"
#include "pipeline/WorkBufferSizes.h"
#include "pipeline/WorkBuffers.h"

namespace tavik {

// Runs repetitions(const LockedFrame&) between copy-in and write-back, with a taps buffer of
// taps_count floats. When the host cannot provide a buffer, what was obtained is released and
// the output keeps the host's copy of the input.
template <typename Pixel, typename Repetitions>
void RunInWorkBuffers(PF_InData* in_data, const PF_EffectWorld& input, const PF_EffectWorld& output,
                      std::int64_t taps_count, const Repetitions& repetitions) {
  const BandTable rows = MakeBandTable(input.height);
  const BandTable columns = MakeBandTable(input.width);
  const auto counts = CountWorkBuffers(input.width, input.height, taps_count);
  if (!counts) return;

  WorkBuffers buffers(in_data, *counts);
  if (buffers.Ready()) {
    CopyIn<Pixel>(input, buffers.PlaneA(), buffers.Mask());
    repetitions(LockedFrame{buffers.Mask(), buffers.PlaneA(), buffers.PlaneB(), buffers.Taps(),
                            input.width, input.height, rows, columns});
    WriteBack<Pixel>(buffers.PlaneA(), input.width, input.height, output);
  }
  buffers.Release();
}

}  // namespace tavik
