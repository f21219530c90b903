// Whole frames through entryPointFunc on the in-process host, against pixels derived from the
// blur's stated arithmetic by derive_frames.py (never by the module). A wrong constant in a
// kernel, a schedule, a pass or a conversion changes some pixel of some frame. ctest runs the
// table once per instruction-set level (TAVIK_PASSES), so every level is held to the same bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>

#include "golden/GoldenFrames.h"
#include "pipeline/ModuleFixture.h"
#include "support/FloatCompare.h"

namespace tavik::golden {
namespace {

std::vector<GoldenFrame> Frames() {
  static const std::vector<GoldenFrame> frames = ReadGoldenFrames(TAVIK_GOLDEN_FRAMES);
  return frames;
}

PixelDepth DepthOf(const GoldenFrame& f) {
  return f.depth == 8    ? PixelDepth::BITS_8
         : f.depth == 16 ? PixelDepth::BITS_16
                         : PixelDepth::BITS_32;
}

// Integer depths hold whole numbers exactly as doubles; float channels compare bit for bit, and
// a NaN alpha only needs to stay a NaN.
bool SameChannel(int depth, double expected, double actual) {
  if (depth != 32) return expected == actual;
  const float e = static_cast<float>(expected);
  const float a = static_cast<float>(actual);
  return static_cast<bool>(test::SameFloat(std::isnan(e) ? test::AnyNan() : e, a));
}

std::string Describe(int depth, double value) {
  std::ostringstream out;
  if (depth == 32) {
    out << std::hexfloat << static_cast<float>(value);
  } else {
    out << value;
  }
  return out.str();
}

// ModuleTest skips the test where this processor lacks the level ctest asks for.
class GoldenFrameTest : public ModuleTest, public ::testing::WithParamInterface<GoldenFrame> {};

TEST_P(GoldenFrameTest, MatchesTheDerivedPixels) {
  const GoldenFrame& f = GetParam();
  HostWorld input(DepthOf(f), f.width, f.height);
  for (std::int32_t y = 0; y < f.height; ++y) {
    for (std::int32_t x = 0; x < f.width; ++x) {
      const double* v = &f.input[4 * (std::size_t(y) * std::size_t(f.width) + std::size_t(x))];
      input.Set(x, y, PixelValue{v[0], v[1], v[2], v[3]});
    }
  }
  Params params;
  params.amount = f.amount;
  params.smoothness = f.smoothness_fixed;
  params.repeat = f.repeat;
  params.bias = f.bias;
  params.legacy = f.legacy;
  SetParams(params);
  FrameSetup setup;
  setup.downsample_x =
      PF_RationalScale{f.downsample_numerator, static_cast<A_u_long>(f.downsample_denominator)};

  const HostWorld output = SmartBlur(input, &setup);

  int wrong = 0;
  for (std::int32_t y = 0; y < f.height; ++y) {
    for (std::int32_t x = 0; x < f.width; ++x) {
      const std::size_t p = std::size_t(y) * std::size_t(f.width) + std::size_t(x);
      const PixelValue got = output.Get(x, y);
      const double actual[] = {got.alpha, got.red, got.green, got.blue};
      const double expected[] = {f.input[4 * p], f.expected[3 * p], f.expected[3 * p + 1],
                                 f.expected[3 * p + 2]};
      for (int c = 0; c < 4; ++c) {
        if (SameChannel(f.depth, expected[c], actual[c])) continue;
        if (++wrong <= 5) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel "
                        << "argb"[c] << ": expected " << Describe(f.depth, expected[c]) << ", got "
                        << Describe(f.depth, actual[c]);
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "channels that differ from the derivation";
}

INSTANTIATE_TEST_SUITE_P(Frames, GoldenFrameTest, ::testing::ValuesIn(Frames()),
                         [](const ::testing::TestParamInfo<GoldenFrame>& frame) {
                           return frame.param.name;
                         });

}  // namespace
}  // namespace tavik::golden
