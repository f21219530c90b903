// The values the command line spells out: frame patterns and ranges, downsample factors, and the
// module's error codes by name.
#include <gtest/gtest.h>

#include "renderer/RendererError.h"
#include "renderer/cli/DownsampleFactor.h"
#include "renderer/module/ErrorNames.h"
#include "renderer/sequences/FramePattern.h"

namespace tavik::renderer {
namespace {

TEST(FramePattern, ExpandsEachSpelling) {
  struct Case {
    const char* pattern;
    int frame;
    const char* expected;
  };
  const Case cases[] = {
      {"shot.#.exr", 7, "shot.0007.exr"},     {"shot.##.exr", 7, "shot.00000007.exr"},
      {"shot.@@@.png", 7, "shot.007.png"},    {"shot.@.png", 1234, "shot.1234.png"},
      {"shot.%04d.tif", 42, "shot.0042.tif"}, {"shot.%d.tif", 42, "shot.42.tif"},
      {"a/b_#/c.png", 3, "a/b_0003/c.png"},   {"shot.#.exr", 123456, "shot.123456.exr"},
  };
  for (const Case& c : cases) {
    const std::optional<FramePattern> pattern = FramePattern::Find(c.pattern);
    ASSERT_TRUE(pattern.has_value()) << c.pattern;
    EXPECT_EQ(pattern->Path(c.frame), c.expected) << c.pattern;
  }
}

TEST(FramePattern, PlainNamesAndLoneSignsAreNoPattern) {
  for (const char* path : {"image.png", "100%.png", "a%4d.png", "x%s.png"}) {
    EXPECT_FALSE(FramePattern::Find(path).has_value()) << path;
  }
}

TEST(FramePattern, TwoFieldsAreRefused) {
  for (const char* path : {"a.#.#.png", "a.%04d.@.png", "#/%d.exr"}) {
    EXPECT_THROW(FramePattern::Find(path), UsageError) << path;
  }
}

TEST(FrameRange, ParsesRangesAndSingleFrames) {
  const FrameRange range = ParseFrameRange("1-24");
  EXPECT_EQ(range.first, 1);
  EXPECT_EQ(range.last, 24);
  EXPECT_EQ(range.Count(), 24);
  EXPECT_EQ(ParseFrameRange("0-0").Count(), 1);
  EXPECT_EQ(ParseFrameRange("17").first, 17);
  EXPECT_EQ(ParseFrameRange("17").last, 17);
}

TEST(FrameRange, RefusesMalformedRanges) {
  for (const char* text : {"", "-", "5-1", "1-", "-3", "a-b", "1-2-3", "1..5", "1 - 5", "-1-2",
                           "99999999999-99999999999", "1.5-3"}) {
    EXPECT_THROW(ParseFrameRange(text), UsageError) << "'" << text << "'";
  }
}

TEST(Downsample, ParsesFactorsUpToFullResolution) {
  const PF_RationalScale half = ParseDownsample("1/2");
  EXPECT_EQ(half.num, 1);
  EXPECT_EQ(half.den, 2u);
  EXPECT_EQ(ParseDownsample("3/3").num, 3);
  for (const char* text :
       {"", "1", "1/", "/2", "0/1", "1/0", "2/1", "-1/2", "1/2/3", "0.5", "1 /2", "a/b"}) {
    EXPECT_THROW(ParseDownsample(text), UsageError) << "'" << text << "'";
  }
}

TEST(ErrorNames, NamesTheEffectsCodesAndNumbersTheRest) {
  EXPECT_EQ(DescribeError(PF_Err_OUT_OF_MEMORY), "PF_Err_OUT_OF_MEMORY (4)");
  EXPECT_EQ(DescribeError(PF_Err_INTERNAL_STRUCT_DAMAGED), "PF_Err_INTERNAL_STRUCT_DAMAGED (512)");
  EXPECT_EQ(DescribeError(PF_Err_BAD_CALLBACK_PARAM), "PF_Err_BAD_CALLBACK_PARAM (516)");
  EXPECT_EQ(DescribeError(7), "error 7");
}

}  // namespace
}  // namespace tavik::renderer
