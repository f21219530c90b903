// Correctly rounded single-precision exp and pow from MPFR: the reference that the exhaustive
// verification and the tests hold tavik::ExactExpf and tavik::ExactPowf to.
#pragma once

namespace tavik::exactmath {

// exp(x) and pow(x, y) rounded to nearest float, ties to even, with subnormal results rounded
// at their own precision and C99 special values (MPFR follows them for pow).
float MpfrExpf(float x);
float MpfrPowf(float x, float y);

// How close the exact exp(x) or pow(x, y) comes to the nearest rounding boundary (the midpoint
// between two adjacent floats), relative to the value: |value - midpoint| / value. Only for
// finite positive results.
double ExpBoundaryDistance(float x);
double PowBoundaryDistance(float x, float y);

}  // namespace tavik::exactmath
