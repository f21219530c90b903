/*
 * Checks the mapping between 16-bit file samples, 0 to 65535, and the host's 16-bit levels, 0 to
 * 32768, over the full range of both.
 */
#include <gtest/gtest.h>

#include "runner/DepthMapping.h"

namespace tavik::runner {
namespace {

TEST(DepthMapping, EndsMapToEnds) {
  EXPECT_EQ(ToHost16(0), 0);
  EXPECT_EQ(ToHost16(65535), 32768);
  EXPECT_EQ(ToFile16(0), 0);
  EXPECT_EQ(ToFile16(32768), 65535);
}

TEST(DepthMapping, EveryHostValueSurvivesAFile) {
  for (std::uint32_t h = 0; h <= HOST_MAX16; ++h) {
    const auto host = static_cast<std::uint16_t>(h);
    ASSERT_EQ(ToHost16(ToFile16(host)), host) << "host value " << h;
  }
}

TEST(DepthMapping, FileValuesRoundToTheNearestHostLevelInOrder) {
  std::uint16_t previous = 0;
  // The counter is wider than the samples because a 16-bit one would wrap from 65535 to 0 and
  // never end the loop.
  for (std::uint32_t v = 0; v <= FILE_MAX16; ++v) {
    const auto host = ToHost16(static_cast<std::uint16_t>(v));
    ASSERT_GE(host, previous) << "file value " << v;
    // Within half a host level of the exact scaled value.
    const double exact = v * 32768.0 / 65535.0;
    // File value 1 scales to about 0.500008, so it must become 1; 0 would be just over half a
    // level away.
    ASSERT_LE(std::abs(host - exact), 0.5) << "file value " << v;
    previous = host;
  }
}

TEST(DepthMapping, HostValuesAboveTheRangeClampToWhite) {
  EXPECT_EQ(ToFile16(32769), 65535);
  EXPECT_EQ(ToFile16(65535), 65535);
}

}  // namespace
}  // namespace tavik::runner
