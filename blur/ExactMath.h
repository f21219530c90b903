// Correctly rounded single-precision exponential and power, identical on every platform and
// compiler, so that the kernels and the radius schedule do not depend on the C library.
#pragma once

namespace tavik {

// exp(x) rounded to nearest, for every float x.
float ExactExpf(float x);

// x^y rounded to nearest, for every positive finite x and the exponents y = 1/k (k = 1..9)
// in single precision; IEEE special cases as the standard powf.
float ExactPowf(float x, float y);

}  // namespace tavik
