#include "blur/Kernels.h"
#include "blur/LegacyPlan.h"
#include "blur/PassOrder.h"
#include "blur/PassSet.h"
#include "pipeline/BandRun.h"
#include "pipeline/ModeSchedules.h"
#include "pipeline/RunInWorkBuffers.h"

namespace tavik {
namespace {

void RunLegacyRepetitions(const LegacyPlan& plan, std::int32_t repeatCount, PassOrder order,
                          const PassSet& passes, const LockedFrame& work) {
  if (order == PassOrder::NONE) return;
  const PassBuffers aToB{work.mask, work.planeA, work.planeB, work.taps, work.width, work.height};
  const PassBuffers bToA{work.mask, work.planeB, work.planeA, work.taps, work.width, work.height};
  const std::int32_t k = plan.K();

  for (std::int32_t j = 1; j <= repeatCount; ++j) {
    BuildSymmetricKernel(work.taps, k, plan.Sigma(j));
    if (order == PassOrder::ROWS_THEN_COLUMNS) {
      RunLegacyRowBands(passes.legacyRow, work.rows, aToB, k);
      RunLegacyColumnBands(passes.legacyColumn, work.columns, bToA, k);
    } else {
      RunLegacyColumnBands(passes.legacyColumn, work.columns, aToB, k);
      RunLegacyRowBands(passes.legacyRow, work.rows, bToA, k);
    }
  }
}

}  // namespace

template <typename Pixel>
PF_Err RunLegacyMode(PF_InData* in_data, const PF_EffectWorld& input, const PF_EffectWorld& output,
                     const BlurSettings& settings) {
  const LegacyPlan plan(LegacyPlanInput{settings.amount, settings.smoothness, settings.repeatCount,
                                        settings.biasDirection, in_data->downsample_x.num,
                                        in_data->downsample_x.den});
  const PassOrder order = PassOrderFor(settings.biasDirection);
  const PassSet passes = SelectPasses();
  RunInWorkBuffers<Pixel>(in_data, input, output, plan.TapsCount(), [&](const LockedFrame& work) {
    RunLegacyRepetitions(plan, settings.repeatCount, order, passes, work);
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
