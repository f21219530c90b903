// Buffer counts of frames whose element counts leave the 32-bit range.
#include <gtest/gtest.h>

#include <limits>

#include "pipeline/WorkBufferSizes.h"

namespace tavik {
namespace {

TEST(WorkBufferSizesTest, CountsOfOrdinaryAndHugeFrames) {
  struct Case {
    std::int32_t width, height;
    std::int64_t taps;
    std::uint64_t plane, mask;
  };
  const Case cases[] = {
      {100, 80, 6, 24000, 8000},
      {0, 80, 1, 0, 0},
      {1, 1, 1, 3, 1},
      // width * height * 3 = 2.7e9 wraps a signed 32-bit count.
      {30000, 30000, 11, 2700000000u, 900000000u},
      {std::numeric_limits<std::int32_t>::max(), 2, 1, 12884901882u, 4294967294u},
  };
  for (const Case& c : cases) {
    const auto counts = CountWorkBuffers(c.width, c.height, c.taps);
    ASSERT_TRUE(counts) << c.width << " x " << c.height;
    EXPECT_EQ(counts->plane_floats, c.plane) << c.width << " x " << c.height;
    EXPECT_EQ(counts->mask_bytes, c.mask);
    EXPECT_EQ(counts->taps_floats, std::uint64_t(c.taps));
  }
}

TEST(WorkBufferSizesTest, NoCountsForImpossibleBuffers) {
  constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
  // MAX * MAX * 3 floats is more bytes than 64 bits can count.
  EXPECT_FALSE(CountWorkBuffers(MAX, MAX, 1));
  EXPECT_FALSE(CountWorkBuffers(-1, 10, 1));
  EXPECT_FALSE(CountWorkBuffers(10, -1, 1));
  EXPECT_FALSE(CountWorkBuffers(10, 10, 0));
  EXPECT_FALSE(CountWorkBuffers(10, 10, std::numeric_limits<std::int64_t>::max()));
}

}  // namespace
}  // namespace tavik
