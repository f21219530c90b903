// ExactExpf against MPFR: special values, the thresholds of overflow, underflow and subnormal
// results, the inputs closest to a rounding boundary, and samples of the whole float line and of
// the kernels' range [-104, 0]. The exhaustive proof is scripts/verify-exact-math.sh.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "blur/ExactMath.h"
#include "exactmath/ExactMathChecks.h"
#include "tools/exactmath_verify/MpfrReference.h"

namespace tavik::exactmath {
namespace {

constexpr float FLOAT_INFINITY = std::numeric_limits<float>::infinity();

struct ExpCase {
  float x;
  float expected;
  const char* what;
};

::testing::AssertionResult MatchesMpfr(float x) {
  return SameResult(ExactExpf(x), MpfrExpf(x)) << " for exp(" << std::hexfloat << x << ")";
}

TEST(ExactExpf, SpecialValuesAndThresholds) {
  const ExpCase cases[] = {
      {0.0f, 1.0f, "+0"},
      {-0.0f, 1.0f, "-0"},
      {1.0f, 0x1.5bf0a8p+1f, "e"},
      {-1.0f, 0x1.78b564p-2f, "1/e"},
      {-FLOAT_INFINITY, 0.0f, "-inf gives +0"},
      {FLOAT_INFINITY, FLOAT_INFINITY, "+inf"},
      {0x1.62e42ep+6f, 0x1.ffff08p+127f, "largest argument with a finite result"},
      {0x1.62e43p+6f, FLOAT_INFINITY, "smallest argument that overflows"},
      {1000.0f, FLOAT_INFINITY, "far overflow"},
      {-0x1.5d589ep+6f, 0x1.00004cp-126f, "smallest normal result"},
      {-0x1.5d58ap+6f, 0x1.ffff98p-127f, "largest subnormal result"},
      {-0x1.9fe368p+6f, 0x1p-149f, "smallest non-zero result, just above half of it"},
      {-0x1.9fe36ap+6f, 0.0f, "largest argument whose result rounds to zero"},
      {-104.0f, 0.0f, "end of the kernels' range"},
      {-1000.0f, 0.0f, "far underflow"},
      {0x1p-24f, 0x1.000002p+0f, "just above the midpoint above 1"},
      {0x1.fffffep-25f, 1.0f, "just below the midpoint above 1"},
      {-0x1p-25f, 1.0f, "just above the midpoint below 1"},
      {0x1p-149f, 1.0f, "smallest subnormal argument"},
  };
  for (const ExpCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(SameResult(ExactExpf(c.x), c.expected)) << " x = " << std::hexfloat << c.x;
    EXPECT_TRUE(MatchesMpfr(c.x));
  }
}

TEST(ExactExpf, NanGivesQuietNan) {
  for (const std::uint32_t bits : {0x7fc00000u, 0xffc00000u, 0x7f800001u, 0x7fbfffffu}) {
    const float result = ExactExpf(FloatFromBits(bits));
    EXPECT_TRUE(std::isnan(result)) << std::hex << bits;
    EXPECT_NE(BitsOf(result) & 0x00400000u, 0u)
        << "signalling NaN returned for " << std::hex << bits;
  }
}

// Every argument within a few thousand floats of a place where the result changes regime.
TEST(ExactExpf, MatchesMpfrAroundThresholds) {
  const float centres[] = {
      0x1.62e43p+6f,    // overflow
      -0x1.5d58ap+6f,   // subnormal results begin
      -0x1.9fe368p+6f,  // results round to zero
      0x1p-24f,         // the first argument whose result leaves 1
      -0x1p-25f,        // the same below 1
      0.0f,             // subnormal and zero arguments of both signs
      -0.0f,
  };
  for (const float centre : centres) {
    const std::uint32_t bits = BitsOf(centre);
    for (std::uint32_t offset = 0; offset <= 4096; ++offset) {
      ASSERT_TRUE(MatchesMpfr(FloatFromBits(bits + offset)));
      if (offset <= bits) {
        ASSERT_TRUE(MatchesMpfr(FloatFromBits(bits - offset)));
      }
    }
  }
}

// The arguments whose exact exponential comes closest to the midpoint between two floats, found by
// the exhaustive verification (distance relative to the value): each needs the double-double
// evaluation.
TEST(ExactExpf, HardestToRoundArguments) {
  const ExpCase cases[] = {
      {-0x1.d2259ap+3f, 0x1.fa6636p-22f, "2^-52.64"}, {-0x1.e1dbe2p-8f, 0x1.fc3fd2p-1f, "2^-51.71"},
      {-0x1.c1c4b8p-10f, 0x1.ff1f4ep-1f, "2^-51.15"}, {-0x1p-25f, 0x1p+0f, "2^-51.00"},
      {0x1.fdff02p-17f, 0x1.0001p+0f, "2^-50.55"},    {0x1.62b666p+1f, 0x1.ff48fap+3f, "2^-50.48"},
      {0x1.036492p+1f, 0x1.e59a28p+2f, "2^-50.25"},   {0x1.8d7cb6p-12f, 0x1.0018dap+0f, "2^-49.96"},
  };
  for (const ExpCase& c : cases) {
    EXPECT_TRUE(SameResult(ExactExpf(c.x), c.expected)) << " x = " << std::hexfloat << c.x;
    EXPECT_TRUE(MatchesMpfr(c.x));
  }
}

TEST(ExactExpf, MatchesMpfrOnRandomBitPatterns) {
  std::mt19937 random(20240611);
  for (int i = 0; i < 300000; ++i) ASSERT_TRUE(MatchesMpfr(FloatFromBits(RandomBits(random))));
}

// The kernels' arguments -j^2 / (2 s^2) lie in [-104, 0] wherever the weight is not zero: every
// 2039th float of that range (a prime stride, so the samples take every position in the
// mantissa), from -0 down to -104, and random arguments in it.
TEST(ExactExpf, MatchesMpfrAcrossKernelRange) {
  constexpr std::uint32_t MINUS_ZERO = 0x80000000u;
  const std::uint32_t end = BitsOf(-104.0f);
  std::uint32_t bits = MINUS_ZERO;
  for (; bits <= end; bits += 2039) ASSERT_TRUE(MatchesMpfr(FloatFromBits(bits)));
  EXPECT_LT(FloatFromBits(bits - 2039), -0x1.9fe36ap+6f)
      << "the sweep stopped before the arguments whose results round to zero";

  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) {
    ASSERT_TRUE(
        MatchesMpfr(FloatFromBits(MINUS_ZERO + RandomBits(random) % (end - MINUS_ZERO + 1))));
  }
}

}  // namespace
}  // namespace tavik::exactmath
