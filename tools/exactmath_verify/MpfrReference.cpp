#include "tools/exactmath_verify/MpfrReference.h"

#include <mpfr.h>

#include <cmath>
#include <limits>

namespace tavik::exactmath {
namespace {

// Precision of the exact value when measuring its distance from a rounding boundary: far beyond
// anything a float input of exp or pow can come close to.
constexpr mpfr_prec_t WIDE_PRECISION = 256;

// An mpfr_t that frees itself.
class Number {
 public:
  explicit Number(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
  ~Number() { mpfr_clear(value_); }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;
  mpfr_ptr Get() { return value_; }

 private:
  mpfr_t value_;
};

// Float's exponent range while in scope: results are rounded to 24 bits with subnormals at their
// own precision (the recipe of mpfr_subnormalize). MPFR keeps the range per thread.
class FloatExponentRange {
 public:
  FloatExponentRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
    mpfr_set_emin(-148);
    mpfr_set_emax(128);
  }
  ~FloatExponentRange() {
    mpfr_set_emin(emin_);
    mpfr_set_emax(emax_);
  }
  FloatExponentRange(const FloatExponentRange&) = delete;
  FloatExponentRange& operator=(const FloatExponentRange&) = delete;

 private:
  mpfr_exp_t emin_;
  mpfr_exp_t emax_;
};

float ToFloat(Number& result, int inexact) {
  mpfr_subnormalize(result.Get(), inexact, MPFR_RNDN);
  return mpfr_get_flt(result.Get(), MPFR_RNDN);
}

// |value - midpoint| / value for the midpoint between the correctly rounded float and its
// neighbour on the value's side.
double BoundaryDistance(Number& exact, float rounded) {
  constexpr float FLOAT_INFINITY = std::numeric_limits<float>::infinity();
  Number midpoint(WIDE_PRECISION);
  const bool above = mpfr_cmp_d(exact.Get(), static_cast<double>(rounded)) > 0;
  const float neighbour = std::nextafter(rounded, above ? FLOAT_INFINITY : 0.0f);
  if (rounded == FLOAT_INFINITY || neighbour == FLOAT_INFINITY) {
    mpfr_set_d(midpoint.Get(), 0x1.ffffffp+127,
               MPFR_RNDN);  // halfway from the largest float to 2^128
  } else {
    mpfr_set_flt(midpoint.Get(), rounded, MPFR_RNDN);
    mpfr_add_d(midpoint.Get(), midpoint.Get(), static_cast<double>(neighbour), MPFR_RNDN);
    mpfr_div_2ui(midpoint.Get(), midpoint.Get(), 1, MPFR_RNDN);
  }
  Number distance(WIDE_PRECISION);
  mpfr_sub(distance.Get(), exact.Get(), midpoint.Get(), MPFR_RNDN);
  mpfr_div(distance.Get(), distance.Get(), exact.Get(), MPFR_RNDN);
  mpfr_abs(distance.Get(), distance.Get(), MPFR_RNDN);
  return mpfr_get_d(distance.Get(), MPFR_RNDN);
}

}  // namespace

float MpfrExpf(float x) {
  const FloatExponentRange range;
  Number input(24);
  mpfr_set_flt(input.Get(), x, MPFR_RNDN);
  Number result(24);
  const int inexact = mpfr_exp(result.Get(), input.Get(), MPFR_RNDN);
  return ToFloat(result, inexact);
}

float MpfrPowf(float x, float y) {
  const FloatExponentRange range;
  Number base(24);
  Number exponent(24);
  mpfr_set_flt(base.Get(), x, MPFR_RNDN);
  mpfr_set_flt(exponent.Get(), y, MPFR_RNDN);
  Number result(24);
  const int inexact = mpfr_pow(result.Get(), base.Get(), exponent.Get(), MPFR_RNDN);
  return ToFloat(result, inexact);
}

double ExpBoundaryDistance(float x) {
  Number input(24);
  mpfr_set_flt(input.Get(), x, MPFR_RNDN);
  Number exact(WIDE_PRECISION);
  mpfr_exp(exact.Get(), input.Get(), MPFR_RNDN);
  return BoundaryDistance(exact, MpfrExpf(x));
}

double PowBoundaryDistance(float x, float y) {
  Number base(24);
  Number exponent(24);
  mpfr_set_flt(base.Get(), x, MPFR_RNDN);
  mpfr_set_flt(exponent.Get(), y, MPFR_RNDN);
  Number exact(WIDE_PRECISION);
  mpfr_pow(exact.Get(), base.Get(), exponent.Get(), MPFR_RNDN);
  return BoundaryDistance(exact, MpfrPowf(x, y));
}

}  // namespace tavik::exactmath
