// Frames in memory through the runner against the golden frames, whose pixels derive_frames.py
// works from the blur's stated arithmetic: at every depth, packed, padded and in place, RGBA and
// RGB. Then what the runner adds to the module: 16-bit values mapped to the host's range and back,
// premultiplied colour, transparent pixels kept bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "golden/GoldenFrames.h"
#include "runner/DepthMapping.h"
#include "runner/FrameLayouts.h"
#include "runner/FrameRunner.h"
#include "support/FloatCompare.h"

namespace tavik::runner {
namespace {

using golden::GoldenFrame;
using test::OwnedFrame;
using test::Padding;

const std::vector<GoldenFrame>& Frames() {
  static const std::vector<GoldenFrame> frames = golden::ReadGoldenFrames(TAVIK_GOLDEN_FRAMES);
  return frames;
}

SampleDepth DepthOf(const GoldenFrame& frame) {
  return frame.depth == 8    ? SampleDepth::UINT8
         : frame.depth == 16 ? SampleDepth::UINT16
                             : SampleDepth::FLOAT32;
}

// A 16-bit frame's values are the host's 0..32768; the caller's samples span 0..65535.
double CallerValue(const GoldenFrame& frame, double host_value) {
  return frame.depth == 16 ? ToFile16(static_cast<std::uint16_t>(host_value)) : host_value;
}

EffectSettings SettingsOf(const GoldenFrame& frame) {
  EffectSettings settings;
  settings.amount = frame.amount;
  settings.smoothness = frame.smoothness_fixed / 65536.0;
  settings.repeat = frame.repeat;
  settings.bias = frame.bias == 1 ? "vertical" : "HORIZONTAL";  // any case
  settings.legacy = frame.legacy != 0;
  settings.downsample = static_cast<double>(frame.downsample_numerator) /
                        static_cast<double>(frame.downsample_denominator);
  return settings;
}

bool Opaque(const GoldenFrame& frame) {
  const double full = frame.depth == 8 ? 255.0 : frame.depth == 16 ? 32768.0 : 1.0;
  for (std::size_t at = 0; at < frame.input.size(); at += 4) {
    if (frame.input[at] != full) return false;
  }
  return true;
}

// The golden input as R, G, B(, A) samples, and the expected output: the golden colour beside the
// alpha the input had.
std::vector<double> InputSamples(const GoldenFrame& frame, int channels) {
  std::vector<double> samples;
  for (std::size_t at = 0; at < frame.input.size(); at += 4) {
    for (std::size_t c = 1; c <= 3; ++c) samples.push_back(CallerValue(frame, frame.input[at + c]));
    if (channels == 4) samples.push_back(CallerValue(frame, frame.input[at]));
  }
  return samples;
}

std::vector<double> ExpectedSamples(const GoldenFrame& frame, int channels) {
  std::vector<double> samples;
  for (std::size_t pixel = 0; pixel * 3 < frame.expected.size(); ++pixel) {
    for (std::size_t c = 0; c < 3; ++c) {
      samples.push_back(CallerValue(frame, frame.expected[pixel * 3 + c]));
    }
    if (channels == 4) samples.push_back(CallerValue(frame, frame.input[pixel * 4]));
  }
  return samples;
}

::testing::AssertionResult SameSamples(SampleDepth depth, const std::vector<double>& expected,
                                       const std::vector<double>& actual) {
  if (expected.size() != actual.size()) {
    return ::testing::AssertionFailure()
           << expected.size() << " samples expected, got " << actual.size();
  }
  for (std::size_t at = 0; at < expected.size(); ++at) {
    const bool same = depth == SampleDepth::FLOAT32
                          ? static_cast<bool>(tavik::test::SameFloat(
                                std::isnan(expected[at]) ? tavik::test::AnyNan()
                                                         : static_cast<float>(expected[at]),
                                static_cast<float>(actual[at])))
                          : expected[at] == actual[at];
    if (!same) {
      return ::testing::AssertionFailure()
             << "sample " << at << ": expected " << expected[at] << ", got " << actual[at];
    }
  }
  return ::testing::AssertionSuccess();
}

enum class Layout { SEPARATE, PADDED, IN_PLACE };

const char* Name(Layout layout) {
  return layout == Layout::SEPARATE ? "packed" : layout == Layout::PADDED ? "padded" : "in place";
}

class GoldenThroughRunner : public ::testing::TestWithParam<GoldenFrame> {};

TEST_P(GoldenThroughRunner, EveryLayoutGivesTheGoldenPixels) {
  const GoldenFrame& golden = GetParam();
  const SampleDepth depth = DepthOf(golden);
  FrameRunner runner;
  for (const int channels : {4, 3}) {
    if (channels == 3 && !Opaque(golden)) continue;  // RGB frames are opaque
    for (const Layout layout : {Layout::SEPARATE, Layout::PADDED, Layout::IN_PLACE}) {
      SCOPED_TRACE(std::to_string(channels) + " channels, " + Name(layout));
      // Room between pixels and rows that is not a whole pixel, so a stride taken for another
      // shows.
      const Padding padding = layout == Layout::PADDED
                                  ? Padding{static_cast<std::ptrdiff_t>(SampleBytes(depth)), 24}
                                  : Padding{};
      OwnedFrame input(golden.width, golden.height, channels, depth, InputSamples(golden, channels),
                       padding);
      OwnedFrame output(golden.width, golden.height, channels, depth,
                        std::vector<double>(input.Values().size(), 0.0), Padding{0, 8});
      const MemoryFrame& target = layout == Layout::IN_PLACE ? input.Frame() : output.Frame();
      runner.Render(input.Frame(), target, SettingsOf(golden), AlphaAssociation::STRAIGHT);
      const OwnedFrame& result = layout == Layout::IN_PLACE ? input : output;
      EXPECT_TRUE(SameSamples(depth, ExpectedSamples(golden, channels), result.Values()));
      EXPECT_TRUE(input.PaddingIntact());
      EXPECT_TRUE(output.PaddingIntact());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, GoldenThroughRunner, ::testing::ValuesIn(Frames()),
                         [](const ::testing::TestParamInfo<GoldenFrame>& frame) {
                           return frame.param.name;
                         });

// A frame whose every pixel is transparent, the colours covering the depth's values: the module
// leaves them alone, so every one must come back as it went in, whatever the host's range holds.
std::vector<double> TransparentSweep(SampleDepth depth, int pixels) {
  std::vector<double> samples;
  for (int i = 0; i < pixels; ++i) {
    const double value = depth == SampleDepth::UINT8    ? i % 256
                         : depth == SampleDepth::UINT16 ? i % 65536
                                                        : i / 997.0 - 3.0;
    samples.insert(
        samples.end(),
        {value, double(pixels - 1 - i) / pixels * (depth == SampleDepth::UINT16 ? 65535 : 255),
         value, 0.0});
  }
  return samples;
}

TEST(FrameRunner, TransparentColourComesBackBitForBitAtEveryDepthAndAssociation) {
  FrameRunner runner;
  EffectSettings settings;
  settings.amount = 9.0;
  for (const SampleDepth depth : {SampleDepth::UINT8, SampleDepth::UINT16, SampleDepth::FLOAT32}) {
    for (const AlphaAssociation alpha :
         {AlphaAssociation::STRAIGHT, AlphaAssociation::PREMULTIPLIED}) {
      SCOPED_TRACE(std::string(DescribeDepth(depth)) +
                   (alpha == AlphaAssociation::STRAIGHT ? " straight" : " premultiplied"));
      OwnedFrame frame(256, 256, 4, depth, TransparentSweep(depth, 256 * 256));
      const std::vector<unsigned char> before = frame.SampleBytes();
      runner.Render(frame.Frame(), frame.Frame(), settings, alpha);
      EXPECT_EQ(frame.SampleBytes(), before);
    }
  }
}

// Float alpha the module treats as transparent: 0, -0 and NaN, beside opaque pixels that blur.
TEST(FrameRunner, FloatAlphaZeroNegativeZeroAndNanKeepColourPremultipliedOrNot) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> samples = {0.25, 0.5, 0.75, 1.0,  0.125, -2.0, 7.5, 0.0,
                                       3.0,  nan, -0.0, -0.0, 0.5,   0.5,  0.5, nan,
                                       0.9,  0.1, 0.2,  1.0,  0.3,   0.6,  0.9, 1.0};
  for (const AlphaAssociation alpha :
       {AlphaAssociation::STRAIGHT, AlphaAssociation::PREMULTIPLIED}) {
    FrameRunner runner;
    OwnedFrame frame(6, 1, 4, SampleDepth::FLOAT32, samples);
    const std::vector<unsigned char> before = frame.SampleBytes();
    runner.Render(frame.Frame(), frame.Frame(), EffectSettings{}, alpha);
    const std::vector<unsigned char> after = frame.SampleBytes();
    for (const std::size_t pixel : {1, 2, 3}) {
      const std::size_t bytes = 16;
      EXPECT_TRUE(std::equal(before.begin() + pixel * bytes, before.begin() + (pixel + 1) * bytes,
                             after.begin() + pixel * bytes))
          << "pixel " << pixel;
    }
  }
}

// Alpha 1/2 and 1 are exact to divide and multiply by, so premultiplied colour c at alpha 1/2
// renders as the straight colour 2c, halved; at alpha 1 as itself.
TEST(FrameRunner, PremultipliedColourIsDividedByAlphaAndMultipliedBack) {
  std::vector<double> premultiplied, straight;
  for (int i = 0; i < 16 * 9; ++i) {
    const double a = i % 7 == 3 ? 1.0 : 0.5;
    const double r = (i * 37 % 101) / 128.0, g = (i * 53 % 89) / 256.0, b = (i % 13) / 64.0;
    premultiplied.insert(premultiplied.end(), {r, g, b, a});
    straight.insert(straight.end(), {r / a, g / a, b / a, a});
  }
  EffectSettings settings;
  settings.amount = 3.5;
  settings.repeat = 3;
  FrameRunner runner;
  OwnedFrame associated(16, 9, 4, SampleDepth::FLOAT32, premultiplied);
  runner.Render(associated.Frame(), associated.Frame(), settings, AlphaAssociation::PREMULTIPLIED);
  OwnedFrame plain(16, 9, 4, SampleDepth::FLOAT32, straight);
  runner.Render(plain.Frame(), plain.Frame(), settings, AlphaAssociation::STRAIGHT);
  std::vector<double> expected = plain.Values();
  for (std::size_t at = 0; at < expected.size(); at += 4) {
    for (std::size_t c = 0; c < 3; ++c) expected[at + c] *= expected[at + 3];
  }
  EXPECT_TRUE(SameSamples(SampleDepth::FLOAT32, expected, associated.Values()));
}

// 16-bit values the host's 0..32768 cannot hold (odd ones) come back as they were wherever the
// effect leaves them: alpha everywhere, colour under transparent pixels.
TEST(FrameRunner, Uint16ValuesTheEffectLeavesComeBackUnchanged) {
  std::vector<double> samples;
  for (int i = 0; i < 64 * 8; ++i) {
    const bool transparent = (i % 64) >= 30 && (i % 64) < 34;
    samples.insert(samples.end(), {double(2 * i + 1), double(65535 - 2 * i), 12345.0,
                                   transparent ? 0.0 : double(65535 - (i % 3) * 2)});
  }
  FrameRunner runner;
  OwnedFrame frame(64, 8, 4, SampleDepth::UINT16, samples);
  EffectSettings settings;
  settings.amount = 4.0;
  runner.Render(frame.Frame(), frame.Frame(), settings, AlphaAssociation::STRAIGHT);
  const std::vector<double> after = frame.Values();
  for (std::size_t pixel = 0; pixel < 64 * 8; ++pixel) {
    EXPECT_EQ(after[pixel * 4 + 3], samples[pixel * 4 + 3]) << "alpha of pixel " << pixel;
    if (samples[pixel * 4 + 3] == 0.0) {
      for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(after[pixel * 4 + c], samples[pixel * 4 + c]) << "pixel " << pixel;
      }
    }
  }
}

// The effect's defaults as its documentation states them.
TEST(FrameRunner, ReportsTheEffectAndSettingsStartAtItsDefaults) {
  const EffectInfo info = FrameRunner::Info();
  EXPECT_EQ(info.name, "Tavik Blur");
  EXPECT_EQ(info.version, "1.2.0");
  struct Expected {
    const char* name;
    const char* key;
    const char* kind;
    double minimum, maximum, default_value;
  };
  const Expected expected[] = {
      {"Blur Amount", "amount", "float slider", 1, 1000, 5},
      {"Blur Smoothness", "smoothness", "fixed slider", 1, 100, 100},
      {"Number of Repeat", "repeat", "slider", 1, 10, 2},
      {"Bias Direction", "bias", "popup", 1, 2, 1},
      {"Legacy", "legacy", "checkbox", 0, 1, 0},
  };
  ASSERT_EQ(info.params.size(), std::size(expected));
  for (std::size_t i = 0; i < info.params.size(); ++i) {
    const ParamInfo& param = info.params[i];
    EXPECT_EQ(param.name, expected[i].name);
    EXPECT_EQ(param.key, expected[i].key);
    EXPECT_EQ(param.kind, expected[i].kind);
    EXPECT_EQ(param.minimum, expected[i].minimum) << param.name;
    EXPECT_EQ(param.maximum, expected[i].maximum) << param.name;
    EXPECT_EQ(param.default_value, expected[i].default_value) << param.name;
  }
  EXPECT_EQ(info.params[3].choices, (std::vector<std::string>{"Vertical", "Horizontal"}));

  const EffectSettings defaults;
  EXPECT_EQ(defaults.amount, 5.0);
  EXPECT_EQ(defaults.smoothness, 100.0);
  EXPECT_EQ(defaults.repeat, 2);
  EXPECT_EQ(defaults.bias, "Vertical");
  EXPECT_FALSE(defaults.legacy);
  EXPECT_EQ(defaults.downsample, 1.0);
}

TEST(DownsampleScale, FindsTheFractionOfSmallestDenominator) {
  struct Case {
    double scale;
    A_long num;
    A_u_long den;
  };
  const Case cases[] = {{1.0, 1, 1},  {0.5, 1, 2},       {1.0 / 3.0, 1, 3},
                        {0.75, 3, 4}, {2.0 / 7.0, 2, 7}, {1.0 / 1000000.0, 1, 1000000}};
  for (const Case& c : cases) {
    const PF_RationalScale scale = DownsampleScale(c.scale);
    EXPECT_EQ(scale.num, c.num) << c.scale;
    EXPECT_EQ(scale.den, c.den) << c.scale;
  }
}

}  // namespace
}  // namespace tavik::runner
