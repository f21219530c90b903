// The two blur schedules of a frame, one instance per pixel type. Both run after the host has
// copied the input into the output, replace only the output's red, green and blue, and always
// answer PF_Err_NONE.
#pragma once

#include "TavikHostApi.h"
#include "blur/BlurSettings.h"

namespace tavik {

// Current mode. Replaces settings.amount with the downsample-scaled amount.
template <typename Pixel>
PF_Err RunCurrentMode(PF_InData* in_data, const PF_EffectWorld& input, const PF_EffectWorld& output,
                      BlurSettings& settings);

// Legacy mode. Leaves the settings as they are.
template <typename Pixel>
PF_Err RunLegacyMode(PF_InData* in_data, const PF_EffectWorld& input, const PF_EffectWorld& output,
                     const BlurSettings& settings);

}  // namespace tavik
