// The steps shared by the two render handlers: reading the parameters at the frame's time and
// running one frame at one depth.
#pragma once

#include "TavikHostApi.h"
#include "blur/BlurSettings.h"

namespace tavik {

// Checks out the five effect parameters in index order and fills their fields. After the first
// failing check-out the remaining parameters are not checked out, but every parameter is checked
// in; the first error is returned.
PF_Err CheckoutBlurParams(PF_InData* in_data, BlurSettings& settings);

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
