/*
 * Runs the current mode of the blur on one frame at one pixel depth. RunCurrentMode scales the
 * amount, picks the pass order and builds the plan, returning early when there is nothing to blur;
 * otherwise it gives RunInWorkBuffers a callback that runs the repetitions. Each repetition builds
 * its kernel in the shared taps, then passes from plane A to plane B and back, which leaves its
 * result in plane A for the next one. The first pass may read the frame's pixels instead, and the
 * last may write them.
 */
#include "blur/CurrentPlan.h"
#include "blur/Kernels.h"
#include "blur/PassOrder.h"
#include "blur/PassSet.h"
#include "pipeline/BandRun.h"
#include "pipeline/ModeSchedules.h"
#include "pipeline/RunInWorkBuffers.h"

namespace tavik {
namespace {

// Answers whether the last pass wrote the output's pixels.
bool RunCurrentRepetitions(const CurrentPlan& plan, PassOrder order, const PassSet& passes,
                           const LockedFrame& work) {
  if (order == PassOrder::NONE) return false;
  const bool rows_first = order == PassOrder::ROWS_THEN_COLUMNS;
  const CurrentPassFn first = rows_first ? passes.current_row : passes.current_column;
  const CurrentPassFn second = rows_first ? passes.current_column : passes.current_row;
  const CurrentPassToPixelsFn second_to_pixels =
      rows_first ? passes.current_column_to_pixels : passes.current_row_to_pixels;
  const BandTable& first_bands = rows_first ? work.rows : work.columns;
  const BandTable& second_bands = rows_first ? work.columns : work.rows;
  const PassBuffers a_to_b{work.mask, work.plane_a, work.plane_b,
                           work.taps, work.width,   work.height};
  const PassBuffers b_to_a{work.mask, work.plane_b, work.plane_a,
                           work.taps, work.width,   work.height};

  const std::int32_t count = plan.RepetitionCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const CurrentRepetition repetition = plan.Repetition(i);
    // Both passes of a repetition read these taps. Overwriting them here is possible because a
    // band run returns only when all its bands are done, so none still reads the previous kernel.
    BuildCurrentKernel(work.taps, repetition.r, repetition.radius);
    // This branch runs a row pass over the row table without looking at `first`, so input pixels
    // fit only a rows-first order; RunCurrentMode requests FirstPass::ROWS in that case alone.
    // Plane A serves as the spare here.
    if (i == 0 && work.input_pixels != nullptr) {
      RunCurrentRowBandsFromPixels(
          passes.current_row_from_pixels, work.rows,
          PixelPassBuffers{*work.input_pixels, work.mask, work.plane_a, work.plane_b, work.taps,
                           work.width, work.height},
          repetition.radius);
    } else {
      RunCurrentBands(first, first_bands, a_to_b, repetition.radius);
    }
    // With a count of 1, i is both 0 and count - 1, so one repetition can read the input's pixels
    // and write the output's. Without output pixels the result stays in plane A and the answer is
    // false.
    if (i == count - 1 && work.output_pixels != nullptr) {
      RunCurrentBandsToPixels(second_to_pixels, second_bands, b_to_a, repetition.radius,
                              *work.output_pixels);
      return true;
    }
    RunCurrentBands(second, second_bands, b_to_a, repetition.radius);
  }
  return false;
}

}  // namespace

template <typename Pixel>
PF_Err RunCurrentMode(PF_InData* in_data, const PF_EffectWorld& input, const PF_EffectWorld& output,
                      BlurSettings& settings) {
  if (IsCurrentNoOp(settings.amount)) return PF_Err_NONE;
  // The scaled amount replaces the one in the caller's settings, so a second run with the same
  // settings would scale it again.
  settings.amount =
      ScaleCurrentAmount(settings.amount, in_data->downsample_x.num, in_data->downsample_x.den);
  const PassOrder order = PassOrderFor(settings.bias_direction);
  // Without a pass order no repetition runs, whatever the count, so the plan walks none: its walk
  // costs a step per repetition, and a count far beyond the slider's range would stall the frame.
  const CurrentPlan plan(settings.amount, order == PassOrder::NONE ? 0 : settings.repeat_count);
  if (plan.LeavesCopy()) return PF_Err_NONE;

  const PassSet passes = SelectPasses();
  // A plan whose walk runs no repetition still writes plane A back, so it needs the copy-in.
  const FirstPass first = order == PassOrder::ROWS_THEN_COLUMNS && plan.RepetitionCount() > 0
                              ? FirstPass::ROWS
                              : FirstPass::NONE_OR_COLUMNS;
  RunInWorkBuffers<Pixel>(
      in_data, input, output, plan.TapsCount(), first,
      [&](const LockedFrame& work) { return RunCurrentRepetitions(plan, order, passes, work); });
  return PF_Err_NONE;
}

// The template's body is visible only in this source file, so each pixel type used elsewhere needs
// its instantiation here to link.
template PF_Err RunCurrentMode<PF_Pixel8>(PF_InData*, const PF_EffectWorld&, const PF_EffectWorld&,
                                          BlurSettings&);
template PF_Err RunCurrentMode<PF_Pixel16>(PF_InData*, const PF_EffectWorld&, const PF_EffectWorld&,
                                           BlurSettings&);
template PF_Err RunCurrentMode<PF_PixelFloat>(PF_InData*, const PF_EffectWorld&,
                                              const PF_EffectWorld&, BlurSettings&);

}  // namespace tavik
