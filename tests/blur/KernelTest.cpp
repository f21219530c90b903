// Tap values of both kernels against exp() to the printed precision, and their exact shape:
// centre 1, symmetry, nothing written past the last tap.
#include <gtest/gtest.h>

#include <vector>

#include "blur/Kernels.h"
#include "blur/LineImage.h"

namespace tavik::test {
namespace {

// r = 3: s = 3 * 0.33333334f rounds to exactly 1, so c = -0.5 and the taps are the correctly
// rounded exp(-0.5), exp(-2), exp(-4.5). r = 1.5 with radius 1: s = 0.5 from the unrounded r,
// not 1/3 from the radius, so the tap is exp(-2), not exp(-4.5).
TEST(CurrentKernel, ExactTapsFromTheUnroundedRadius) {
  struct Case {
    float r;
    std::int32_t radius;
    std::vector<float> taps;
  };
  const Case cases[] = {
      {3.0f, 3, {1.0f, 0x1.368b3p-1f, 0x1.152aaap-3f, 0x1.6c0504p-7f}},
      {1.5f, 1, {1.0f, 0x1.152aaap-3f}},
      {7.0f, 0, {1.0f}},
  };
  for (const auto& c : cases) {
    std::vector<float> taps(c.taps.size() + 2, SENTINEL);
    BuildCurrentKernel(taps.data(), c.r, c.radius);
    for (std::size_t j = 0; j < c.taps.size(); ++j) {
      EXPECT_TRUE(SameFloat(c.taps[j], taps[j])) << "r " << c.r << " tap " << j;
    }
    EXPECT_TRUE(SameFloat(SENTINEL, taps[c.taps.size()])) << "r " << c.r << " wrote past radius";
  }
}

// Amount 5 (the defaults, radius 5 from r = 5): s = 1.6666667, taps exp(-j^2 / 5.5555557).
TEST(CurrentKernel, DefaultAmount) {
  float taps[6];
  BuildCurrentKernel(taps, 5.0f, 5);
  const float expected[] = {1.0f, 0.835270f, 0.486752f, 0.197899f, 0.056135f, 0.011109f};
  for (int j = 0; j < 6; ++j) EXPECT_NEAR(expected[j], taps[j], 1e-6) << "tap " << j;
}

// The legacy example frames at full resolution, smoothness 100: sigma of the first repetition
// and the taps at offsets 1..K.
TEST(SymmetricKernel, LegacyExampleFrames) {
  struct Case {
    std::int32_t k;
    float sigma;
    std::vector<float> offsets;
  };
  const Case cases[] = {
      {5, 8.333334f, {0.992826f, 0.971611f, 0.937255f, 0.891188f, 0.835270f}},
      {3, 3.0f, {0.945959f, 0.800737f, 0.606531f}},
      {1, 0.33333334f, {0.011109f}},
      {10,
       33.333336f,
       {0.999550f, 0.998202f, 0.995958f, 0.992826f, 0.988813f, 0.983931f, 0.978191f, 0.971611f,
        0.964206f, 0.955997f}},
  };
  for (const auto& c : cases) {
    std::vector<float> taps(2 * c.k + 3, SENTINEL);
    BuildSymmetricKernel(taps.data() + 1, c.k, c.sigma);
    const float* centre = taps.data() + 1 + c.k;
    EXPECT_EQ(1.0f, centre[0]) << "K " << c.k;
    for (std::int32_t i = 1; i <= c.k; ++i) {
      EXPECT_NEAR(c.offsets[i - 1], centre[i], 1e-6) << "K " << c.k << " offset " << i;
      EXPECT_TRUE(SameFloat(centre[i], centre[-i])) << "K " << c.k << " offset " << i;
    }
    EXPECT_TRUE(SameFloat(SENTINEL, taps.front())) << "K " << c.k;
    EXPECT_TRUE(SameFloat(SENTINEL, taps.back())) << "K " << c.k;
  }
}

// sigma 0 makes every weight but the centre exactly 0; K = 0 writes the centre alone, whatever
// sigma is.
TEST(SymmetricKernel, DegenerateSpreadAndRadius) {
  float taps[5];
  BuildSymmetricKernel(taps, 2, 0.0f);
  const float zeroSpread[] = {0, 0, 1, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(SameFloat(zeroSpread[i], taps[i])) << "entry " << i;

  float single[3] = {SENTINEL, SENTINEL, SENTINEL};
  BuildSymmetricKernel(single + 1, 0, AnyNan());
  EXPECT_TRUE(SameFloat(SENTINEL, single[0]));
  EXPECT_TRUE(SameFloat(1.0f, single[1]));
  EXPECT_TRUE(SameFloat(SENTINEL, single[2]));
}

}  // namespace
}  // namespace tavik::test
