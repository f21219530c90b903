// PLACEHOLDER until the correctly rounded implementations land: forwards to the C library.
#include "blur/ExactMath.h"

#include <cmath>

namespace tavik {

float ExactExpf(float x) { return std::exp(x); }
float ExactPowf(float x, float y) { return std::pow(x, y); }

}  // namespace tavik
