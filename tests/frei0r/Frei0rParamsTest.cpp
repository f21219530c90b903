// The plug-in's parameters against the effect's ranges, as the README's table states them:
// amount = 1 + 999 x, repeat = 1 + round(9 x), bias Vertical below 1/2, smoothness = 1 + 99 x.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

extern "C" {
#include <frei0r.h>
}

#include "frei0r/Frei0rParams.h"
#include "runner/FrameRunner.h"

namespace tavik::frei0r {
namespace {

// Every test gets a new fixture object, so a test sees only its own calls on the mapping. The
// tests take the mapping both ways: Values turns effect settings into host values, Apply writes
// one host value into effect settings.
class Frei0rParamsTest : public ::testing::Test {
 protected:
  // The names and explanation texts that the last test expects come from the definitions passed in
  // here.
  Frei0rParams params_{runner::FrameRunner::Info()};
};

// Values returns all parameters at once and the enumerator serves as the index, so the enumerators
// must keep the order of that array. The index is not range-checked.
double ValueOf(const Frei0rParams& params, Frei0rParam which,
               const runner::EffectSettings& settings) {
  return params.Values(settings)[static_cast<std::size_t>(which)];
}

// Both loops compare exactly, so an amount that comes back off by one rounding step fails. Amount
// 4, for example, travels as 3/999 and must return as 4, not as a neighbouring double.
TEST_F(Frei0rParamsTest, EveryWholeAmountAndRepeatCountSurvivesTheHostsValue) {
  for (int amount = 1; amount <= 1000; ++amount) {
    runner::EffectSettings settings;
    settings.amount = amount;
    // Starts at the defaults, so for any amount but 5 the check passes only if Apply really stored
    // the value.
    runner::EffectSettings back;
    params_.Apply(Frei0rParam::AMOUNT, ValueOf(params_, Frei0rParam::AMOUNT, settings), back);
    EXPECT_EQ(back.amount, amount);
  }
  for (int repeat = 1; repeat <= 10; ++repeat) {
    runner::EffectSettings settings;
    settings.repeat = repeat;
    runner::EffectSettings back;
    params_.Apply(Frei0rParam::REPEAT, ValueOf(params_, Frei0rParam::REPEAT, settings), back);
    EXPECT_EQ(back.repeat, repeat);
  }
}

TEST_F(Frei0rParamsTest, TheEffectsDefaultsAreTheseValues) {
  const std::array<double, PARAM_COUNT> values = params_.Values(runner::EffectSettings{});
  // The default radius 5 gives (5 - 1) / 999. Repeat 2 likewise gives (2 - 1) / 9, and smoothness
  // 100 gives 99 / 99 = 1.
  EXPECT_DOUBLE_EQ(values[0], 4.0 / 999.0);
  EXPECT_DOUBLE_EQ(values[1], 1.0 / 9.0);
  EXPECT_EQ(values[2], 0.0);
  EXPECT_EQ(values[3], 0.0);
  EXPECT_EQ(values[4], 1.0);
}

// Repeat shows the rounding: 0.05 gives 1 + round(0.45) = 1, while 0.06 gives 1 + round(0.54) = 2.
TEST_F(Frei0rParamsTest, ValuesMapOntoTheEffectsRangesAndClampOutsideIt) {
  struct Case {
    Frei0rParam which;
    double value;
    // From here on, the settings expected after Apply.
    double amount, repeat, smoothness;
    const char* bias;
    bool legacy;
  };
  // NaN compares false with every bound, so it has no nearer end to clamp to; the table expects
  // the amount to stay at 5.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each case starts from the defaults: amount 5, repeat 2, Vertical, off, 100.
  const Case cases[] = {
      {Frei0rParam::AMOUNT, 0.0, 1, 2, 100, "Vertical", false},
      {Frei0rParam::AMOUNT, 1.0, 1000, 2, 100, "Vertical", false},
      {Frei0rParam::AMOUNT, 0.5, 500.5, 2, 100, "Vertical", false},
      {Frei0rParam::AMOUNT, -3.0, 1, 2, 100, "Vertical", false},
      {Frei0rParam::AMOUNT, 7.0, 1000, 2, 100, "Vertical", false},
      {Frei0rParam::AMOUNT, nan, 5, 2, 100, "Vertical", false},
      {Frei0rParam::REPEAT, 0.0, 5, 1, 100, "Vertical", false},
      {Frei0rParam::REPEAT, 0.05, 5, 1, 100, "Vertical", false},
      {Frei0rParam::REPEAT, 0.06, 5, 2, 100, "Vertical", false},
      {Frei0rParam::REPEAT, 1.0, 5, 10, 100, "Vertical", false},
      {Frei0rParam::REPEAT, 2.0, 5, 10, 100, "Vertical", false},
      {Frei0rParam::BIAS, 0.49, 5, 2, 100, "Vertical", false},
      {Frei0rParam::BIAS, 0.5, 5, 2, 100, "Horizontal", false},
      {Frei0rParam::BIAS, 1.0, 5, 2, 100, "Horizontal", false},
      {Frei0rParam::LEGACY, 1.0, 5, 2, 100, "Vertical", true},
      {Frei0rParam::LEGACY, 0.4, 5, 2, 100, "Vertical", false},
      {Frei0rParam::SMOOTHNESS, 0.0, 5, 2, 1, "Vertical", false},
      {Frei0rParam::SMOOTHNESS, 0.5, 5, 2, 50.5, "Vertical", false},
      {Frei0rParam::SMOOTHNESS, -1.0, 5, 2, 1, "Vertical", false},
  };
  for (const Case& c : cases) {
    // Fresh settings for each case, and all five fields checked, so that a value stored in the
    // wrong field shows.
    runner::EffectSettings settings;
    params_.Apply(c.which, c.value, settings);
    SCOPED_TRACE(params_.Info(c.which).name + " = " + std::to_string(c.value));
    EXPECT_EQ(settings.amount, c.amount);
    EXPECT_EQ(settings.repeat, c.repeat);
    EXPECT_EQ(settings.smoothness, c.smoothness);
    EXPECT_EQ(settings.bias, c.bias);
    EXPECT_EQ(settings.legacy, c.legacy);
  }
}

TEST_F(Frei0rParamsTest, NamesTypesAndExplanationsComeFromTheModulesDefinitions) {
  EXPECT_EQ(params_.Info(Frei0rParam::AMOUNT).name, "Blur Amount");
  EXPECT_EQ(params_.Info(Frei0rParam::REPEAT).name, "Number of Repeat");
  EXPECT_EQ(params_.Info(Frei0rParam::BIAS).name, "Bias Direction");
  EXPECT_EQ(params_.Info(Frei0rParam::LEGACY).name, "Legacy");
  EXPECT_EQ(params_.Info(Frei0rParam::SMOOTHNESS).name, "Blur Smoothness");
  EXPECT_EQ(params_.Info(Frei0rParam::LEGACY).type, F0R_PARAM_BOOL);
  EXPECT_EQ(params_.Info(Frei0rParam::AMOUNT).type, F0R_PARAM_DOUBLE);
  // The default in the text is 4 / 999 to six decimals.
  EXPECT_EQ(params_.Info(Frei0rParam::AMOUNT).explanation,
            "Blur radius in pixels, 1 to 1000: 1 + 999 x value (default 5 px = 0.004004)");
  EXPECT_EQ(params_.Info(Frei0rParam::BIAS).explanation,
            "Direction blurred first: Vertical = 0, Horizontal = 1 (nearest; default Vertical)");
}

}  // namespace
}  // namespace tavik::frei0r
