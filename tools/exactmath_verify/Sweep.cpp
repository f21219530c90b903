/*
 * Checks ExactExpf and ExactPowf over whole ranges of bit patterns, split among threads. SweepBits
 * hands out blocks, and CheckExp or CheckPow finds the expected float, through RoundIfClear where
 * it can and MPFR where it cannot. Record compares the bits. Each thread fills its own
 * SweepResult, which is merged under a lock when its blocks are done. SampledReferenceError stands
 * apart and measures the error that RoundIfClear takes for granted.
 */
#include "tools/exactmath_verify/Sweep.h"

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "blur/ExactMath.h"
#include "blur/FloatBits.h"
#include "tools/exactmath_verify/MpfrReference.h"

namespace tavik::exactmath {
namespace {

constexpr std::size_t KEPT_MISMATCHES = 20;
constexpr std::size_t KEPT_HARD_CASES = 12;
// Large enough that handing out work costs little beside the checks in a block.
constexpr std::uint64_t BLOCK_SIZE = 1u << 16;

// The float that every value within REFERENCE_BOUND of v rounds to, if there is one. The
// interval is widened to twice the bound so that the rounding of its own ends cannot narrow it
// below the bound.
bool RoundIfClear(double v, float* rounded) {
  // A double that overflowed is far past float's range too. Without this exit the margin would be
  // infinite and v - margin a NaN.
  if (std::isinf(v)) {
    *rounded = static_cast<float>(v);
    return true;
  }
  // For v = 1 the margin is 2^-43, far less than the float spacing there, so both ends round to 1.
  // A v of 0 has margin 0 and is clear as well.
  const double margin = 2.0 * REFERENCE_BOUND * v;
  const float low = static_cast<float>(v - margin);
  const float high = static_cast<float>(v + margin);
  if (BitsOf(low) != BitsOf(high)) return false;
  *rounded = low;
  return true;
}

// Keeps the list sorted by ascending distance, so back() is the one to beat once twelve are held.
// The list holds thirteen for a moment before the farthest is dropped.
void KeepHardCase(std::vector<HardCase>& closest, const HardCase& c) {
  if (closest.size() == KEPT_HARD_CASES && c.distance >= closest.back().distance) return;
  const auto at = std::upper_bound(
      closest.begin(), closest.end(), c,
      [](const HardCase& a, const HardCase& b) { return a.distance < b.distance; });
  closest.insert(at, c);
  if (closest.size() > KEPT_HARD_CASES) closest.pop_back();
}

// Compares bits, so +0 against -0 counts as a mismatch. The counter runs on after the list of
// examples is full.
void Record(SweepResult& result, float x, float y, float got, float expected) {
  ++result.checked;
  if (BitsOf(got) == BitsOf(expected)) return;
  ++result.mismatches;
  if (result.first_mismatches.size() < KEPT_MISMATCHES) {
    result.first_mismatches.push_back({x, y, got, expected});
  }
}

bool IsQuietNan(float v) { return std::isnan(v) && (BitsOf(v) & 0x00400000u) != 0; }

void CheckExp(std::uint32_t bits, SweepResult& result) {
  const float x = FloatFromBits(bits);
  const float got = ExactExpf(x);
  if (std::isnan(x)) {
    // Any quiet NaN will do, whatever its payload: x is then passed as both values, and their bits
    // agree.
    Record(result, x, 0.0f, IsQuietNan(got) ? x : got, x);
    return;
  }
  float expected;
  if (!RoundIfClear(std::exp(static_cast<double>(x)), &expected)) {
    ++result.sent_to_mpfr;
    expected = MpfrExpf(x);
    // The 256-bit distance is worked out only for inputs the double could not settle, which keeps
    // the sweep fast.
    KeepHardCase(result.closest, {x, 0.0f, ExpBoundaryDistance(x)});
  }
  Record(result, x, 0.0f, got, expected);
}

// SweepPow supplies only positive finite bases, so there is no NaN branch for x as in CheckExp.
void CheckPow(std::uint32_t bits, float y, SweepResult& result) {
  const float x = FloatFromBits(bits);
  const float got = ExactPowf(x, y);
  float expected;
  if (!RoundIfClear(std::pow(static_cast<double>(x), static_cast<double>(y)), &expected)) {
    ++result.sent_to_mpfr;
    expected = MpfrPowf(x, y);
    KeepHardCase(result.closest, {x, y, PowBoundaryDistance(x, y)});
  }
  Record(result, x, y, got, expected);
}

// Runs check(bits, result) for bits in [begin, end) on all threads, in blocks.
template <class Check>
SweepResult SweepBits(std::uint64_t begin, std::uint64_t end, const Check& check) {
  // Rounds up so that a partial block counts: bits 1 to 0x7f7fffff make 32640 blocks, the last one
  // pattern short and trimmed by the min below.
  const std::int64_t blocks =
      static_cast<std::int64_t>((end - begin + BLOCK_SIZE - 1) / BLOCK_SIZE);
  SweepResult total;
#pragma omp parallel
  {
    SweepResult mine;
#pragma omp for schedule(dynamic, 16)
    for (std::int64_t block = 0; block < blocks; ++block) {
      const std::uint64_t first = begin + static_cast<std::uint64_t>(block) * BLOCK_SIZE;
      const std::uint64_t last = std::min(first + BLOCK_SIZE, end);
      // The counter is 64 bits wide because the end may be 2^32, which a 32-bit one would never
      // reach.
      for (std::uint64_t bits = first; bits < last; ++bits) {
        check(static_cast<std::uint32_t>(bits), mine);
      }
    }
#pragma omp critical
    total.Merge(mine);
  }
  return total;
}

}  // namespace

void SweepResult::Merge(const SweepResult& other) {
  checked += other.checked;
  sent_to_mpfr += other.sent_to_mpfr;
  mismatches += other.mismatches;
  for (const Mismatch& m : other.first_mismatches) {
    if (first_mismatches.size() < KEPT_MISMATCHES) first_mismatches.push_back(m);
  }
  for (const HardCase& c : other.closest) KeepHardCase(closest, c);
}

SweepResult SweepExp() {
  return SweepBits(0, std::uint64_t{1} << 32,
                   [](std::uint32_t bits, SweepResult& result) { CheckExp(bits, result); });
}

SweepResult SweepPow(float y) {
  // The end is exclusive: 0x7f800000 is infinity, and starting at 1 leaves out zero.
  return SweepBits(1, std::uint64_t{0x7f800000},
                   [y](std::uint32_t bits, SweepResult& result) { CheckPow(bits, y, result); });
}

double SampledReferenceError(int samples) {
  // The fixed seed repeats the same samples on each run with a given standard library.
  std::mt19937 random(12345);
  // Reaches slightly past both ends of the useful range: as floats, exp(-104) rounds to 0 and
  // exp(89) overflows.
  std::uniform_real_distribution<float> exp_argument(-104.0f, 89.0f);
  // Drawing bits rather than values spreads the bases evenly over the exponents, tiny ones
  // included.
  std::uniform_int_distribution<std::uint32_t> positive_bits(1, 0x7f7fffff);
  std::uniform_int_distribution<int> root(1, 9);
  mpfr_t exact, input, exponent, error;
  // The argument list ends at a null that must have pointer type, hence the cast, here and in
  // mpfr_clears.
  mpfr_inits2(256, exact, input, exponent, error, static_cast<mpfr_ptr>(nullptr));
  double largest = 0.0;
  for (int i = 0; i < samples; ++i) {
    double approximation;
    if (i % 2 == 0) {
      const float x = exp_argument(random);
      approximation = std::exp(static_cast<double>(x));
      mpfr_set_flt(input, x, MPFR_RNDN);
      mpfr_exp(exact, input, MPFR_RNDN);
    } else {
      const float x = FloatFromBits(positive_bits(random));
      const float y = 1.0f / static_cast<float>(root(random));
      approximation = std::pow(static_cast<double>(x), static_cast<double>(y));
      mpfr_set_flt(input, x, MPFR_RNDN);
      mpfr_set_flt(exponent, y, MPFR_RNDN);
      mpfr_pow(exact, input, exponent, MPFR_RNDN);
    }
    mpfr_sub_d(error, exact, approximation, MPFR_RNDN);
    mpfr_div(error, error, exact, MPFR_RNDN);
    largest = std::max(largest, std::fabs(mpfr_get_d(error, MPFR_RNDN)));
  }
  mpfr_clears(exact, input, exponent, error, static_cast<mpfr_ptr>(nullptr));
  return largest;
}

}  // namespace tavik::exactmath
