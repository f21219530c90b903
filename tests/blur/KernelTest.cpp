// Tap values of both kernels bit for bit, worked independently from the stated constants, and
// their exact shape: centre 1, symmetry, nothing written past the last tap.
#include <gtest/gtest.h>

#include <vector>

#include "blur/Kernels.h"
#include "support/LineImage.h"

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

// The taps of the radius schedules at amounts 5 (the defaults: r = 5 then 3) and 10 (r = 10,
// 5.477..., 3), bit for bit. Worked from the stated constants by tests/golden/derive_frames.py
// --taps with correctly rounded exp; a spread formed as r / 3 instead of r * 0.33333334f moves
// the last bit of several of them.
TEST(CurrentKernel, ExactTapsOfTheScheduleRadii) {
  struct Case {
    float r;
    std::int32_t radius;
    std::vector<float> taps;
  };
  const Case cases[] = {
      {5.0f,
       5,
       {1.0f, 0x1.aba88ap-1f, 0x1.f26f32p-2f, 0x1.954bfp-3f, 0x1.cbdb2cp-5f, 0x1.6c051p-7f}},
      {10.0f,
       10,
       {1.0f, 0x1.e9788p-1f, 0x1.aba88ap-1f, 0x1.557dfep-1f, 0x1.f26f32p-2f, 0x1.4c71b4p-2f,
        0x1.954bfp-3f, 0x1.c39618p-4f, 0x1.cbdb2cp-5f, 0x1.abf93p-6f, 0x1.6c051p-7f}},
      {0x1.5e8adep2f,
       5,
       {1.0f, 0x1.b8aeb8p-1f, 0x1.18fdd8p-1f, 0x1.09764cp-2f, 0x1.7394b4p-4f, 0x1.8150ap-6f}},
      {1.0f, 1, {1.0f, 0x1.6c051p-7f}},
  };
  for (const auto& c : cases) {
    std::vector<float> taps(c.taps.size() + 1, SENTINEL);
    BuildCurrentKernel(taps.data(), c.r, c.radius);
    for (std::size_t j = 0; j < c.taps.size(); ++j) {
      EXPECT_TRUE(SameFloat(c.taps[j], taps[j])) << "r " << c.r << " tap " << j;
    }
    EXPECT_TRUE(SameFloat(SENTINEL, taps.back())) << "r " << c.r << " wrote past radius";
  }
}

// The legacy schedules at smoothness 100, full resolution: amount 5 (the defaults, K = 5, sigma
// h then h / 2), 10 (K = 10, three repetitions), 3 and 1; taps at offsets 1..K, bit for bit, from
// tests/golden/derive_frames.py --taps.
TEST(SymmetricKernel, ExactTapsOfTheScheduleSpreads) {
  struct Case {
    std::int32_t k;
    float sigma;
    std::vector<float> offsets;
  };
  const Case cases[] = {
      {5,
       0x1.0aaaacp3f,
       {0x1.fc53acp-1f, 0x1.f176f8p-1f, 0x1.dfdfep-1f, 0x1.c849c8p-1f, 0x1.aba88ap-1f}},
      {5,
       0x1.0aaaacp2f,
       {0x1.f176f8p-1f, 0x1.c849c8p-1f, 0x1.8b182ap-1f, 0x1.42f574p-1f, 0x1.f26f34p-2f}},
      {10,
       0x1.0aaaacp5f,
       {0x1.ffc508p-1f, 0x1.ff1448p-1f, 0x1.fdee3cp-1f, 0x1.fc53acp-1f, 0x1.fa45b4p-1f,
        0x1.f7c5bep-1f, 0x1.f4d57ep-1f, 0x1.f176f8p-1f, 0x1.edac74p-1f, 0x1.e9788p-1f}},
      {10,
       0x1.0aaaacp4f,
       {0x1.ff1448p-1f, 0x1.fc53acp-1f, 0x1.f7c5bep-1f, 0x1.f176f8p-1f, 0x1.e9788p-1f,
        0x1.dfdfep-1f, 0x1.d4c69cp-1f, 0x1.c849c8p-1f, 0x1.ba898ap-1f, 0x1.aba88ap-1f}},
      {10,
       0x1.638e3ap3f,
       {0x1.fdee3cp-1f, 0x1.f7c5bep-1f, 0x1.edac72p-1f, 0x1.dfdfep-1f, 0x1.ceb2b2p-1f,
        0x1.ba8988p-1f, 0x1.a3d724p-1f, 0x1.8b1828p-1f, 0x1.70ceb4p-1f, 0x1.557dfcp-1f}},
      {3, 3.0f, {0x1.e454ccp-1f, 0x1.99fa4p-1f, 0x1.368b3p-1f}},
      {3, 1.5f, {0x1.99fa4p-1f, 0x1.a4fa9ep-2f, 0x1.152aaap-3f}},
      {1, 0x1.555556p-2f, {0x1.6c051p-7f}},
  };
  for (const auto& c : cases) {
    std::vector<float> taps(2 * c.k + 3, SENTINEL);
    BuildSymmetricKernel(taps.data() + 1, c.k, c.sigma);
    const float* centre = taps.data() + 1 + c.k;
    EXPECT_EQ(1.0f, centre[0]) << "K " << c.k;
    for (std::int32_t i = 1; i <= c.k; ++i) {
      EXPECT_TRUE(SameFloat(c.offsets[i - 1], centre[i]))
          << "K " << c.k << " sigma " << c.sigma << " offset " << i;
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
  const float zero_spread[] = {0, 0, 1, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(SameFloat(zero_spread[i], taps[i])) << "entry " << i;

  float single[3] = {SENTINEL, SENTINEL, SENTINEL};
  BuildSymmetricKernel(single + 1, 0, AnyNan());
  EXPECT_TRUE(SameFloat(SENTINEL, single[0]));
  EXPECT_TRUE(SameFloat(1.0f, single[1]));
  EXPECT_TRUE(SameFloat(SENTINEL, single[2]));
}

}  // namespace
}  // namespace tavik::test
