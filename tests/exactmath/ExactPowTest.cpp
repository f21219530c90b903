// ExactPowf against MPFR: the special values of the standard powf, the bases closest to a rounding
// boundary for the exponents 1/k, and samples of every positive base and of the ratio schedule's
// bases 3 / amount. The exhaustive proof is scripts/verify-exact-math.sh.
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
constexpr float FLOAT_NAN = std::numeric_limits<float>::quiet_NaN();

struct PowCase {
  float x;
  float y;
  float expected;
};

// The exponents of the ratio schedule: 1 / (repeat count - 1) for repeat counts 2 to 10.
float Root(int k) { return 1.0f / static_cast<float>(k); }

::testing::AssertionResult MatchesMpfr(float x, float y) {
  return SameResult(ExactPowf(x, y), MpfrPowf(x, y))
         << " for pow(" << std::hexfloat << x << ", " << y << ")";
}

void ExpectCases(const PowCase* begin, const PowCase* end) {
  for (const PowCase* c = begin; c != end; ++c) {
    EXPECT_TRUE(SameResult(ExactPowf(c->x, c->y), c->expected))
        << " for pow(" << std::hexfloat << c->x << ", " << c->y << ")";
    EXPECT_TRUE(MatchesMpfr(c->x, c->y));
  }
}

TEST(ExactPowf, SpecialValues) {
  const PowCase cases[] = {
      // y = +-0 or x = 1: 1, even with a NaN
      {FLOAT_NAN, 0.0f, 1.0f},
      {FLOAT_NAN, -0.0f, 1.0f},
      {1.0f, FLOAT_NAN, 1.0f},
      {1.0f, -FLOAT_INFINITY, 1.0f},
      {-1.0f, FLOAT_INFINITY, 1.0f},
      {-1.0f, -FLOAT_INFINITY, 1.0f},
      // NaN otherwise
      {FLOAT_NAN, 1.0f, FLOAT_NAN},
      {2.0f, FLOAT_NAN, FLOAT_NAN},
      // zero bases
      {0.0f, -1.0f, FLOAT_INFINITY},
      {-0.0f, -1.0f, -FLOAT_INFINITY},
      {-0.0f, -2.0f, FLOAT_INFINITY},
      {-0.0f, -0.5f, FLOAT_INFINITY},
      {-0.0f, -FLOAT_INFINITY, FLOAT_INFINITY},
      {0.0f, 3.0f, 0.0f},
      {-0.0f, 3.0f, -0.0f},
      {-0.0f, 2.0f, 0.0f},
      {-0.0f, Root(3), 0.0f},
      // infinite exponents
      {0.5f, -FLOAT_INFINITY, FLOAT_INFINITY},
      {-2.0f, -FLOAT_INFINITY, 0.0f},
      {-0.5f, FLOAT_INFINITY, 0.0f},
      {2.0f, FLOAT_INFINITY, FLOAT_INFINITY},
      // infinite bases
      {-FLOAT_INFINITY, -3.0f, -0.0f},
      {-FLOAT_INFINITY, -2.0f, 0.0f},
      {-FLOAT_INFINITY, -0.5f, 0.0f},
      {-FLOAT_INFINITY, 3.0f, -FLOAT_INFINITY},
      {-FLOAT_INFINITY, 2.0f, FLOAT_INFINITY},
      {-FLOAT_INFINITY, Root(3), FLOAT_INFINITY},
      {FLOAT_INFINITY, -1.0f, 0.0f},
      {FLOAT_INFINITY, Root(9), FLOAT_INFINITY},
      // negative finite bases: NaN unless the exponent is an integer
      {-8.0f, Root(3), FLOAT_NAN},
      {-2.0f, 0.5f, FLOAT_NAN},
      {-2.0f, 3.0f, -8.0f},
      {-2.0f, 2.0f, 4.0f},
      {-2.0f, -1.0f, -0.5f},
      {-3.0f, 0x1p24f, FLOAT_INFINITY},  // 2^24 is even
  };
  ExpectCases(std::begin(cases), std::end(cases));
}

TEST(ExactPowf, ExactResultsTiesAndRangeEnds) {
  const PowCase cases[] = {
      {4.0f, 0.5f, 2.0f},
      {0x1.9p+4f, 0.5f, 5.0f},
      {81.0f, 0.25f, 3.0f},
      {256.0f, 0.125f, 2.0f},
      {8.0f, Root(3), 2.0f},  // 1/3 in float is slightly above 1/3
      {0x1.002p+0f, 2.0f, 0x1.004004p+0f},
      {0x1.001p+0f, 2.0f, 0x1.002p+0f},  // exactly halfway: ties to even
      {2.0f, -150.0f, 0.0f},             // exactly half the smallest subnormal: ties to even
      {2.0f, -149.0f, 0x1p-149f},
      {2.0f, 127.0f, 0x1p127f},
      {2.0f, 128.0f, FLOAT_INFINITY},
      {0x1p-149f, 0.5f, 0x1.6a09e6p-75f},
      {0x1p-149f, Root(9), 0x1.5c5cbap-17f},
      {0x1.fffffep+127f, Root(7), 0x1.381152p+18f},
      {0x1.fffffep+127f, 1.0f, 0x1.fffffep+127f},
  };
  ExpectCases(std::begin(cases), std::end(cases));
}

// The bases whose exact power comes closest to the midpoint between two floats, found by the
// exhaustive verification: each needs the double-double evaluation.
TEST(ExactPowf, HardestToRoundBases) {
  const PowCase cases[] = {
      // distance from the midpoint relative to the value
      {0x1.fffffep-125f, Root(2), 0x1.fffffep-63f},  // 2^-51.00
      {0x1.0e9adap-88f, Root(3), 0x1.9df5bap-30f},   // 2^-56.77
      {0x1.b9e0c6p+110f, Root(3), 0x1.e77848p+36f},  // 2^-54.42
      {0x1.fae058p+0f, Root(3), 0x1.4175d6p+0f},     // 2^-54.16
      {0x1.c37b46p-122f, Root(4), 0x1.a135d2p-31f},  // 2^-50.88
      {0x1.b9eaa8p+33f, Root(5), 0x1.b0ca76p+6f},    // 2^-57.19
      {0x1.0b947cp-18f, Root(5), 0x1.54cbdp-4f},     // 2^-55.25
      {0x1.a40c58p+47f, Root(6), 0x1.ef622ep+7f},    // 2^-56.94
      {0x1.44e3ecp+105f, Root(6), 0x1.78b53p+17f},   // 2^-54.72
      {0x1.58d976p-12f, Root(7), 0x1.45a2e2p-2f},    // 2^-59.30
      {0x1.c80948p-20f, Root(7), 0x1.32f314p-3f},    // 2^-55.72
      {0x1.a92c8p-110f, Root(8), 0x1.445e44p-14f},   // 2^-51.63
      {0x1.0f9dc8p+31f, Root(9), 0x1.5ea96ap+3f},    // 2^-55.85
      {0x1.6f7cfcp-102f, Root(9), 0x1.a707cp-12f},   // 2^-53.62
  };
  ExpectCases(std::begin(cases), std::end(cases));
}

TEST(ExactPowf, MatchesMpfrOnRandomPositiveBases) {
  std::mt19937 random(99);
  for (int k = 1; k <= 9; ++k) {
    for (int i = 0; i < 20000; ++i) {
      const float x = FloatFromBits(1 + RandomBits(random) % 0x7f7fffffu);
      ASSERT_TRUE(MatchesMpfr(x, Root(k)));
    }
  }
}

// The ratio schedule asks for powf(3 / amount, 1 / (repeat count - 1)) with the downsample-scaled
// amount: amounts from 1/64 to 1000.
TEST(ExactPowf, MatchesMpfrOnRatioBases) {
  std::mt19937 random(3);
  const std::uint32_t low = BitsOf(1.0f / 64.0f);
  const std::uint32_t high = BitsOf(1000.0f);
  for (int k = 1; k <= 9; ++k) {
    for (int i = 0; i < 10000; ++i) {
      const float amount = FloatFromBits(low + RandomBits(random) % (high - low + 1));
      ASSERT_TRUE(MatchesMpfr(3.0f / amount, Root(k)));
    }
  }
}

// Exponents other than 1/k are not proven correctly rounded, but they share the code: random
// integer and fractional exponents with random bases of both signs.
TEST(ExactPowf, MatchesMpfrOnOtherExponents) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> integer(-40, 40);
  std::uniform_real_distribution<float> fraction(-8.0f, 8.0f);
  for (int i = 0; i < 20000; ++i) {
    const float x = FloatFromBits(RandomBits(random) % 0x7f800000u) * (i % 2 == 0 ? 1.0f : -1.0f);
    const float y = i % 4 < 2 ? static_cast<float>(integer(random)) : fraction(random);
    ASSERT_TRUE(MatchesMpfr(x, y));
  }
}

}  // namespace
}  // namespace tavik::exactmath
