// Positions of the effect's parameters in the host's parameter list. Index 0 is the input layer,
// which the host supplies; the module adds the others in this order.
#pragma once

#include "TavikHostApi.h"

namespace tavik {

enum ParamIndex : PF_ParamIndex {
  BLUR_INPUT = 0,
  BLUR_AMOUNT = 1,
  BLUR_SMOOTHNESS = 2,
  BLUR_REPEAT = 3,
  BLUR_BIAS = 4,
  BLUR_LEGACY = 5,
  BLUR_NUM_PARAMS = 6,
};

}  // namespace tavik
