/*
 * Blurs a frame by repeating a row pass and a column pass in the order the bias direction selects.
 * The plan, order and pass functions are fixed first; RunInWorkBuffers then supplies the locked
 * buffers and calls the repetitions. Each repetition goes from plane A to plane B and back, so the
 * result ends in plane A, where the write-back reads it.
 */
#include "blur/Kernels.h"
#include "blur/LegacyPlan.h"
#include "blur/PassOrder.h"
#include "blur/PassSet.h"
#include "pipeline/BandRun.h"
#include "pipeline/ModeSchedules.h"
#include "pipeline/RunInWorkBuffers.h"

namespace tavik {
namespace {

void RunLegacyRepetitions(const LegacyPlan& plan, std::int32_t repeat_count, PassOrder order,
                          const PassSet& passes, const LockedFrame& work) {
  // Plane A then still holds the copied-in pixels, which the write-back stores unchanged: 200
  // becomes 200.0, and floor(200.5) is 200 again.
  if (order == PassOrder::NONE) return;
  const PassBuffers a_to_b{work.mask, work.plane_a, work.plane_b,
                           work.taps, work.width,   work.height};
  const PassBuffers b_to_a{work.mask, work.plane_b, work.plane_a,
                           work.taps, work.width,   work.height};
  const std::int32_t k = plan.K();

  for (std::int32_t j = 1; j <= repeat_count; ++j) {
    // Both passes of a repetition share this one taps buffer, so it is refilled before them. Only
    // sigma changes with j; k stays fixed. A repeat_count of 0 or less builds no kernel and runs
    // no pass.
    BuildSymmetricKernel(work.taps, k, plan.Sigma(j));
    if (order == PassOrder::ROWS_THEN_COLUMNS) {
      RunLegacyRowBands(passes.legacy_row, work.rows, a_to_b, k);
      RunLegacyColumnBands(passes.legacy_column, work.columns, b_to_a, k);
    } else {
      RunLegacyColumnBands(passes.legacy_column, work.columns, a_to_b, k);
      RunLegacyRowBands(passes.legacy_row, work.rows, b_to_a, k);
    }
  }
}

}  // namespace

template <typename Pixel>
PF_Err RunLegacyMode(PF_InData* in_data, const PF_EffectWorld& input, const PF_EffectWorld& output,
                     const BlurSettings& settings) {
  // Only the horizontal downsample ratio enters the plan.
  const LegacyPlan plan(LegacyPlanInput{settings.amount, settings.smoothness, settings.repeat_count,
                                        settings.bias_direction, in_data->downsample_x.num,
                                        in_data->downsample_x.den});
  const PassOrder order = PassOrderFor(settings.bias_direction);
  const PassSet passes = SelectPasses();
  // The legacy passes always take plane A, so the frame is copied in first.
  RunInWorkBuffers<Pixel>(in_data, input, output, plan.TapsCount(), FirstPass::NONE_OR_COLUMNS,
                          [&](const LockedFrame& work) {
                            RunLegacyRepetitions(plan, settings.repeat_count, order, passes, work);
                            // False tells RunInWorkBuffers that the output is not written yet, so
                            // it copies plane A back, for float frames too.
                            return false;
                          });
  return PF_Err_NONE;
}

template PF_Err RunLegacyMode<PF_Pixel8>(PF_InData*, const PF_EffectWorld&, const PF_EffectWorld&,
                                         const BlurSettings&);
template PF_Err RunLegacyMode<PF_Pixel16>(PF_InData*, const PF_EffectWorld&, const PF_EffectWorld&,
                                          const BlurSettings&);
template PF_Err RunLegacyMode<PF_PixelFloat>(PF_InData*, const PF_EffectWorld&,
                                             const PF_EffectWorld&, const BlurSettings&);

}  // namespace tavik
