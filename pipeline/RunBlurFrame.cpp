#include "pipeline/RunBlurFrame.h"

#include "pipeline/ModeSchedules.h"
#include "pipeline/SuiteScope.h"

namespace tavik {

template <typename Pixel>
PF_Err RunBlurFrame(PF_InData* in_data, PF_EffectWorld* input, PF_EffectWorld* output,
                    BlurSettings& settings) {
  RequireBasicSuite(in_data);
  // A host may check out a layer that has no pixels at this time; there is nothing to blur.
  if (input == nullptr || output == nullptr) return PF_Err_NONE;

  const PF_Err err = in_data->utils->copy(in_data->effect_ref, input, output, nullptr, nullptr);
  if (err != PF_Err_NONE) return err;

  // A world pair whose depths disagree would be read with the wrong pixel size; the host's copy,
  // which converts between depths, is all such a frame gets.
  if ((input->world_flags & PF_WorldFlag_DEEP) != (output->world_flags & PF_WorldFlag_DEEP)) {
    return PF_Err_NONE;
  }

  // The schedules report nothing: a frame they cannot blur keeps the host's copy.
  if (settings.legacy) {
    RunLegacyMode<Pixel>(in_data, *input, *output, settings);
  } else {
    RunCurrentMode<Pixel>(in_data, *input, *output, settings);
  }
  return PF_Err_NONE;
}

template PF_Err RunBlurFrame<PF_Pixel8>(PF_InData*, PF_EffectWorld*, PF_EffectWorld*,
                                        BlurSettings&);
template PF_Err RunBlurFrame<PF_Pixel16>(PF_InData*, PF_EffectWorld*, PF_EffectWorld*,
                                         BlurSettings&);
template PF_Err RunBlurFrame<PF_PixelFloat>(PF_InData*, PF_EffectWorld*, PF_EffectWorld*,
                                            BlurSettings&);

}  // namespace tavik
