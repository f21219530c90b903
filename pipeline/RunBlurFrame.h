// The frame at one depth, the step both render handlers end in.
#pragma once

#include "TavikHostApi.h"
#include "blur/BlurSettings.h"

namespace tavik {

// Has the host copy the whole input into the output, then blurs the output's colour in the mode
// the settings name. A null world leaves everything as it is and answers PF_Err_NONE.
template <typename Pixel>
PF_Err RunBlurFrame(PF_InData* in_data, PF_EffectWorld* input, PF_EffectWorld* output,
                    BlurSettings& settings);

extern template PF_Err RunBlurFrame<PF_Pixel8>(PF_InData*, PF_EffectWorld*, PF_EffectWorld*,
                                               BlurSettings&);
extern template PF_Err RunBlurFrame<PF_Pixel16>(PF_InData*, PF_EffectWorld*, PF_EffectWorld*,
                                                BlurSettings&);
extern template PF_Err RunBlurFrame<PF_PixelFloat>(PF_InData*, PF_EffectWorld*, PF_EffectWorld*,
                                                   BlurSettings&);

}  // namespace tavik
