#include "pipeline/ParamIndices.h"
#include "pipeline/ParamValues.h"
#include "pipeline/RenderHandlers.h"
#include "pipeline/RunBlurFrame.h"
#include "pipeline/SuiteScope.h"

namespace tavik {

PF_Err Render(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[], PF_LayerDef* output) {
  RequireBasicSuite(in_data);
  // The classic command has no float worlds.
  const bool deep = output != nullptr && (output->world_flags & PF_WorldFlag_DEEP) != 0;
  // Old projects switch "Legacy" on, but this path always renders the current mode.
  BlurSettings settings{deep ? 16 : 8,
                        AmountValue(*params[BLUR_AMOUNT]),
                        SmoothnessValue(*params[BLUR_SMOOTHNESS]),
                        RepeatValue(*params[BLUR_REPEAT]),
                        BiasValue(*params[BLUR_BIAS]),
                        false};
  PF_EffectWorld* input = &params[BLUR_INPUT]->u.ld;
  return deep ? RunBlurFrame<PF_Pixel16>(in_data, input, output, settings)
              : RunBlurFrame<PF_Pixel8>(in_data, input, output, settings);
}

}  // namespace tavik
