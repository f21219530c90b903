// The values the command line spells out: frame patterns and ranges, downsample factors, and the
// module's error codes by name.
#include <gtest/gtest.h>

#include <vector>

#include "renderer/RendererError.h"
#include "renderer/cli/DownsampleFactor.h"
#include "renderer/module/RunnerNames.h"
#include "renderer/sequences/FramePattern.h"

namespace tavik::renderer {
namespace {

// One '#' stands for four digits and one '@' for one digit, so '##' pads to eight places and '@@@'
// to three. The width is a minimum: 1234 under a single '@' and 123456 under '#' are written in
// full.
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
    // Asserted, not just expected, because the next line dereferences the optional.
    const std::optional<FramePattern> pattern = FramePattern::Find(c.pattern);
    ASSERT_TRUE(pattern.has_value()) << c.pattern;
    EXPECT_EQ(pattern->Path(c.frame), c.expected) << c.pattern;
  }
}

// A percent sign opens a field here as %d or with a zero before the width, as in %04d; '%4d', '%s'
// and a bare '%' stay literal text. Such names yield an empty optional, not an error.
TEST(FramePattern, PlainNamesAndLoneSignsAreNoPattern) {
  for (const char* path : {"image.png", "100%.png", "a%4d.png", "x%s.png"}) {
    EXPECT_FALSE(FramePattern::Find(path).has_value()) << path;
  }
}

// Unlike a name without a field, two fields throw, whether they share a spelling, mix two, or sit
// one in the folder and one in the file name.
TEST(FramePattern, TwoFieldsAreRefused) {
  for (const char* path : {"a.#.#.png", "a.%04d.@.png", "#/%d.exr"}) {
    EXPECT_THROW(FramePattern::Find(path), UsageError) << path;
  }
}

TEST(FrameList, ParsesOiiotoolFrameLists) {
  struct Case {
    const char* text;
    std::vector<int> frames;
  };
  // After a range, x keeps each nth frame and y keeps those x would skip: 1-6x2 is 1, 3, 5, so
  // 1-6y2 is 2, 4, 6. A minus sign where a number starts belongs to that number, so -5--4 runs
  // from -5 to -4, and a range whose end is lower counts down.
  const Case cases[] = {
      {"1-4", {1, 2, 3, 4}}, {"17", {17}},         {"1-10x3", {1, 4, 7, 10}},
      {"1-6y2", {2, 4, 6}},  {"1,5,9", {1, 5, 9}}, {"-3-1", {-3, -2, -1, 0, 1}},
      {"-5--4", {-5, -4}},   {"3-1", {3, 2, 1}},   {"1-2,7", {1, 2, 7}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseFrameList(c.text, "--frames"), c.frames) << c.text;
  }
}

TEST(FrameList, RefusesMalformedLists) {
  // Spaces, empty entries and a step sign without a number are refused, and 99999999999 does not
  // fit the int that holds a frame.
  for (const char* text : {"", "-", "1-", "a-b", "1-2-3", "1..5", "1 - 5", "1,,2", "1-10x",
                           "99999999999-99999999999", "1.5-3", "1 2"}) {
    EXPECT_THROW(ParseFrameList(text, "--frames"), UsageError) << "'" << text << "'";
  }
}

// The list written directly before the field is cut out of the path, while the 2 of 'v2' stays. A
// minus sign takes one of the four places, so -3 becomes -003.
TEST(FramePattern, FindsFramesWrittenInTheNameAndPadsNegativeFrames) {
  const std::optional<FramePattern> pattern = FramePattern::Find("plate_v2.1-10x2#.exr");
  ASSERT_TRUE(pattern.has_value());
  EXPECT_EQ(pattern->FramesInName(), "1-10x2");
  EXPECT_EQ(pattern->Path(3), "plate_v2.0003.exr");
  EXPECT_EQ(pattern->Path(-3), "plate_v2.-003.exr");
  // A hyphen without numbers is no frame list.
  EXPECT_EQ(FramePattern::Find("shot-#.exr")->FramesInName(), "");
}

// The names a disk scan takes: exactly those Path() spells, negative frames and frames wider than
// the field included, in any folder.
TEST(FramePattern, KnowsTheFrameOfEachOfItsNames) {
  const std::optional<FramePattern> pattern = FramePattern::Find("renders/50%/a_#.exr");
  ASSERT_TRUE(pattern.has_value());
  EXPECT_EQ(pattern->Folder(), "renders/50%/");
  EXPECT_EQ(FramePattern::Find("a.#.exr")->Folder(), "");
  struct Case {
    const char* path;
    std::optional<int> frame;
  };
  // Spelling decides, not the numeric value: 00007 reads as 7, but Path(7) gives 0007, so it is no
  // frame of this pattern. Likewise -0003 fails because Path(-3) gives -003.
  const Case cases[] = {
      {"renders/50%/a_0007.exr", 7},      {"renders/50%/a_-003.exr", -3},
      {"renders/50%/a_12345.exr", 12345}, {"renders/50%/a_0000.exr", 0},
      {"renders/50%/a_007.exr", {}},      {"renders/50%/a_00007.exr", {}},
      {"renders/50%/a_-0003.exr", {}},    {"renders/50%/a_+007.exr", {}},
      {"renders/50%/a_0007.exr.tmp", {}}, {"renders/50%/a_.exr", {}},
      {"renders/50%/b_0007.exr", {}},     {"renders/a_0007.exr", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pattern->FrameOf(c.path), c.frame) << c.path;
  }
}

// The numerator runs from 1 up to the denominator, and 3/3 keeps its 3 instead of being reduced to
// 1.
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

// A named code is followed by its number in brackets; one without a name, such as 7, falls back to
// the number alone.
TEST(ErrorNames, NamesTheEffectsCodesAndNumbersTheRest) {
  EXPECT_EQ(DescribeError(PF_Err_OUT_OF_MEMORY), "PF_Err_OUT_OF_MEMORY (4)");
  EXPECT_EQ(DescribeError(PF_Err_INTERNAL_STRUCT_DAMAGED), "PF_Err_INTERNAL_STRUCT_DAMAGED (512)");
  EXPECT_EQ(DescribeError(PF_Err_BAD_CALLBACK_PARAM), "PF_Err_BAD_CALLBACK_PARAM (516)");
  EXPECT_EQ(DescribeError(7), "error 7");
}

}  // namespace
}  // namespace tavik::renderer
