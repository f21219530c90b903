// The radius schedules of both modes: the figures a user sees for common settings, the exact
// single-precision order where it changes the last bit, and amounts no render should turn into a
// radius (zero denominators, negative factors, NaN).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "blur/CurrentPlan.h"
#include "blur/LegacyPlan.h"
#include "support/FloatCompare.h"

namespace tavik {
namespace {

using test::SameFloat;

constexpr float FLOAT_NAN = std::numeric_limits<float>::quiet_NaN();

std::vector<std::int32_t> Radii(const CurrentPlan& plan) {
  std::vector<std::int32_t> radii;
  radii.reserve(std::size_t(plan.RepetitionCount()));
  for (std::int32_t i = 0; i < plan.RepetitionCount(); ++i) {
    radii.push_back(plan.Repetition(i).radius);
  }
  return radii;
}

TEST(CurrentPlanTest, NoOpOnlyForZeroOrNaN) {
  EXPECT_TRUE(IsCurrentNoOp(0.0f));
  EXPECT_TRUE(IsCurrentNoOp(-0.0f));
  EXPECT_TRUE(IsCurrentNoOp(FLOAT_NAN));
  EXPECT_FALSE(IsCurrentNoOp(1e-30f));
  EXPECT_FALSE(IsCurrentNoOp(-1.0f));
}

TEST(CurrentPlanTest, ScalingFormsTheQuotientFirst) {
  EXPECT_TRUE(SameFloat(5.0f, ScaleCurrentAmount(10.0f, 1, 2)));
  // (1/3) * 0.625 and (0.625 * 1) / 3 differ in the last bit.
  EXPECT_TRUE(SameFloat(0.208333343f, ScaleCurrentAmount(0.625f, 1, 3)));
  // The denominator is unsigned: 2^31 + 2^30 is a large positive factor below, not a negative.
  EXPECT_GT(ScaleCurrentAmount(1.0f, 1, 0xC0000000u), 0.0f);
}

TEST(CurrentPlanTest, RadiusScheduleExamples) {
  struct Case {
    float amount;
    std::int32_t repeat;
    float ratio;
    std::vector<std::int32_t> radii;
  };
  const Case cases[] = {
      {5.0f, 1, 1.0f, {5}},
      {5.0f, 2, 0x1.333334p-1f, {5, 3}},
      {10.0f, 3, 0x1.186f18p-1f, {10, 5, 3}},
      {1.5f, 2, 2.0f, {1, 3}},
      {3.0f, 4, 1.0f, {3, 3, 3, 3}},
      {5.0f, 0, 1.0f, {}},
      {5.0f, -2, 1.0f, {}},
  };
  for (const Case& c : cases) {
    const CurrentPlan plan(c.amount, c.repeat);
    EXPECT_FALSE(plan.LeavesCopy());
    EXPECT_TRUE(SameFloat(c.ratio, plan.Ratio())) << c.amount << " x " << c.repeat;
    EXPECT_EQ(Radii(plan), c.radii) << c.amount << " x " << c.repeat;
  }
  const CurrentPlan ten_three(10.0f, 3);
  EXPECT_TRUE(SameFloat(0x1.5e8adep+2f, ten_three.Repetition(1).r));  // 10 * sqrt(0.3f)
  EXPECT_TRUE(SameFloat(10.0f, ten_three.Repetition(0).r));
}

TEST(CurrentPlanTest, TapsHoldTheLargestRadiusThatRuns) {
  EXPECT_EQ(CurrentPlan(10.0f, 3).TapsCount(), 11);
  // Below 3 the last repetition is the widest.
  EXPECT_EQ(CurrentPlan(1.5f, 2).TapsCount(), 4);
  // Amount 2 at a quarter: repetition 0 has radius 0, so nothing runs, even though a later
  // repetition would reach 3; the taps are a single float.
  const CurrentPlan quarter(ScaleCurrentAmount(2.0f, 1, 4), 3);
  EXPECT_EQ(quarter.RepetitionCount(), 0);
  EXPECT_EQ(quarter.TapsCount(), 1);
}

TEST(CurrentPlanTest, AmountsWithoutARadiusBlurNothing) {
  // A zero denominator makes the factor infinite (or NaN for 0/0).
  EXPECT_TRUE(CurrentPlan(ScaleCurrentAmount(5.0f, 1, 0), 2).LeavesCopy());
  EXPECT_TRUE(CurrentPlan(ScaleCurrentAmount(5.0f, 0, 0), 2).LeavesCopy());
  // A negative factor: no repetition may run with a negative radius (it would blacken the
  // opaque pixels), and the taps stay a valid count.
  const CurrentPlan negative(ScaleCurrentAmount(5.0f, -1, 1), 3);
  EXPECT_FALSE(negative.LeavesCopy());
  EXPECT_EQ(negative.RepetitionCount(), 0);
  EXPECT_EQ(negative.TapsCount(), 1);
}

TEST(CurrentPlanTest, PowerBySquareAndMultiply) {
  EXPECT_TRUE(SameFloat(1.0f, SquareAndMultiply(0.3f, 0)));
  EXPECT_TRUE(SameFloat(0.3f, SquareAndMultiply(0.3f, 1)));
  // x * (x^2)^2 differs in the last bit from ((((x * x) * x) * x) * x) here.
  EXPECT_TRUE(SameFloat(0.994014263f, SquareAndMultiply(0.99879998f, 5)));
}

LegacyPlanInput Legacy(float amount, std::int32_t num, std::uint32_t den, std::int32_t bias = 1,
                       std::int32_t repeat = 2) {
  return LegacyPlanInput{amount, 100.0f, repeat, bias, num, den};
}

TEST(LegacyPlanTest, RadiusAndSpreadExamples) {
  const LegacyPlan defaults(Legacy(5.0f, 1, 1));
  EXPECT_EQ(defaults.K(), 5);
  EXPECT_EQ(defaults.TapsCount(), 11);
  EXPECT_TRUE(SameFloat(8.33333397f, defaults.Sigma(1)));
  EXPECT_TRUE(SameFloat(4.16666698f, defaults.Sigma(2)));

  // Half resolution horizontally: K and the spread both follow the factor.
  const LegacyPlan half(Legacy(5.0f, 1, 2));
  EXPECT_EQ(half.K(), 2);
  EXPECT_TRUE(SameFloat(4.16666698f, half.Sigma(1)));
  EXPECT_TRUE(SameFloat(2.08333349f, half.Sigma(2)));

  // No repetition runs for another bias or no repeat, so the spread keeps its full-size value.
  EXPECT_TRUE(SameFloat(8.33333397f, LegacyPlan(Legacy(5.0f, 1, 2, 3)).Sigma(1)));
  EXPECT_TRUE(SameFloat(8.33333397f, LegacyPlan(Legacy(5.0f, 1, 2, 1, 0)).Sigma(1)));

  EXPECT_EQ(LegacyPlan(Legacy(2.0f, 1, 4)).K(), 0);
  EXPECT_EQ(LegacyPlan(Legacy(2.0f, 1, 4)).TapsCount(), 1);
}

TEST(LegacyPlanTest, WindowIsNeverNegativeOrUndefined) {
  for (const LegacyPlanInput& input :
       {Legacy(5.0f, 1, 0), Legacy(5.0f, 0, 0), Legacy(5.0f, -1, 1), Legacy(FLOAT_NAN, 1, 1),
        Legacy(-3.0f, 1, 1), Legacy(std::numeric_limits<float>::infinity(), 1, 1)}) {
    const LegacyPlan plan(input);
    EXPECT_EQ(plan.K(), 0) << input.amount << " at " << input.downsample_numerator << "/"
                           << input.downsample_denominator;
    EXPECT_EQ(plan.TapsCount(), 1);
  }
  // Far beyond the parameter's range the window saturates where 2K + 1 still fits 32 bits.
  const LegacyPlan huge(Legacy(3e9f, 1, 1));
  EXPECT_EQ(huge.K(), (1 << 30) - 1);
  EXPECT_EQ(huge.TapsCount(), (std::int64_t{1} << 31) - 1);
}

}  // namespace
}  // namespace tavik
