// Exhaustive sweeps of tavik::ExactExpf and tavik::ExactPowf over float bit patterns.
//
// Each input is first compared with the C library's double-precision exp or pow, whose error is
// documented below 1 ulp of double (2^-52 relative); the sweep assumes only 2^-44. When the whole
// interval of that width around the double rounds to a single float, that float is the correctly
// rounded result. Otherwise a rounding boundary is near and MPFR decides; those inputs also give
// the hard cases, measured by their distance from the boundary.
#pragma once

#include <cstdint>
#include <vector>

namespace tavik::exactmath {

struct Mismatch {
  float x;
  float y;  // the exponent; unused for exp
  float got;
  float expected;
};

struct HardCase {
  float x;
  float y;
  double distance;  // |exact - boundary| / exact
};

struct SweepResult {
  std::uint64_t checked = 0;
  std::uint64_t sent_to_mpfr = 0;
  std::uint64_t mismatches = 0;
  std::vector<Mismatch> first_mismatches;  // in no particular order
  std::vector<HardCase> closest;           // nearest to a boundary first

  void Merge(const SweepResult& other);
};

// Every one of the 2^32 bit patterns as the argument of ExactExpf.
SweepResult SweepExp();

// Every positive finite float (bit patterns 1 to 0x7f7fffff) as the base of ExactPowf with the
// exponent y.
SweepResult SweepPow(float y);

// The largest relative error of the C library's double exp and pow seen over random samples,
// measured with MPFR: the evidence for the bound the sweeps assume.
double SampledReferenceError(int samples);

// The bound the sweeps assume for the C library's double exp and pow.
constexpr double REFERENCE_BOUND = 0x1p-44;

}  // namespace tavik::exactmath
