#include "blur/CurrentPlan.h"
#include "blur/Kernels.h"
#include "blur/PassOrder.h"
#include "blur/PassSet.h"
#include "pipeline/BandRun.h"
#include "pipeline/ModeSchedules.h"
#include "pipeline/RunInWorkBuffers.h"

namespace tavik {
namespace {

void RunCurrentRepetitions(const CurrentPlan& plan, PassOrder order, const PassSet& passes,
                           const LockedFrame& work) {
  if (order == PassOrder::NONE) return;
  const bool rowsFirst = order == PassOrder::ROWS_THEN_COLUMNS;
  const CurrentPassFn first = rowsFirst ? passes.currentRow : passes.currentColumn;
  const CurrentPassFn second = rowsFirst ? passes.currentColumn : passes.currentRow;
  const BandTable& firstBands = rowsFirst ? work.rows : work.columns;
  const BandTable& secondBands = rowsFirst ? work.columns : work.rows;
  const PassBuffers aToB{work.mask, work.planeA, work.planeB, work.taps, work.width, work.height};
  const PassBuffers bToA{work.mask, work.planeB, work.planeA, work.taps, work.width, work.height};

  for (std::int32_t i = 0; i < plan.RepetitionCount(); ++i) {
    const CurrentRepetition repetition = plan.Repetition(i);
    BuildCurrentKernel(work.taps, repetition.r, repetition.radius);
    RunCurrentBands(first, firstBands, aToB, repetition.radius);
    RunCurrentBands(second, secondBands, bToA, repetition.radius);
  }
}

}  // namespace

template <typename Pixel>
PF_Err RunCurrentMode(PF_InData* in_data, const PF_EffectWorld& input, const PF_EffectWorld& output,
                      BlurSettings& settings) {
  if (IsCurrentNoOp(settings.amount)) return PF_Err_NONE;
  settings.amount =
      ScaleCurrentAmount(settings.amount, in_data->downsample_x.num, in_data->downsample_x.den);
  const PassOrder order = PassOrderFor(settings.biasDirection);
  // Without a pass order no repetition runs, whatever the count, so the plan walks none: its walk
  // costs a step per repetition, and a count far beyond the slider's range would stall the frame.
  const CurrentPlan plan(settings.amount, order == PassOrder::NONE ? 0 : settings.repeatCount);
  if (plan.LeavesCopy()) return PF_Err_NONE;

  const PassSet passes = SelectPasses();
  RunInWorkBuffers<Pixel>(in_data, input, output, plan.TapsCount(), [&](const LockedFrame& work) {
    RunCurrentRepetitions(plan, order, passes, work);
  });
  return PF_Err_NONE;
}

template PF_Err RunCurrentMode<PF_Pixel8>(PF_InData*, const PF_EffectWorld&, const PF_EffectWorld&,
                                          BlurSettings&);
template PF_Err RunCurrentMode<PF_Pixel16>(PF_InData*, const PF_EffectWorld&, const PF_EffectWorld&,
                                           BlurSettings&);
template PF_Err RunCurrentMode<PF_PixelFloat>(PF_InData*, const PF_EffectWorld&,
                                              const PF_EffectWorld&, BlurSettings&);

}  // namespace tavik
