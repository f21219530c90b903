// Reading the effect's parameters at the frame's time, the step both render handlers start with.
#pragma once

#include "TavikHostApi.h"
#include "blur/BlurSettings.h"

namespace tavik {

// Checks out the five effect parameters in index order and fills their fields. After the first
// failing check-out the remaining parameters are not checked out, but every parameter is checked
// in; the first error is returned.
PF_Err CheckoutBlurParams(PF_InData* in_data, BlurSettings& settings);

}  // namespace tavik
