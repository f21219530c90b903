// Legacy-mode passes on hand-computed lines. Taps {1/4, 1/2, 1, 1/2, 1/4} keep every sum exact,
// so the only rounding is in f = 1/W and in f * sum; with W = 1.75, f = 0x1.24924ap-1.
#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <vector>

#include "blur/MaskedPass.h"
#include "support/LineImage.h"

namespace tavik::test {
namespace {

struct LegacyCase {
  const char* name;
  std::vector<std::uint8_t> mask;
  std::vector<Rgb> colours;
  std::vector<float> taps;  // 2K + 1 entries
  std::vector<Rgb> expected;
};

void PrintTo(const LegacyCase& c, std::ostream* os) { *os << c.name; }

const float NAN_ANY = AnyNan();
const std::vector<float> HALVING_TAPS = {0.25f, 0.5f, 1.0f, 0.5f, 0.25f};

const std::vector<LegacyCase>& Cases() {
  const float nan = PayloadNan();
  const float tenth = 0.1f;
  static const std::vector<LegacyCase> cases = {
      // No window is uniform, so the results are those of the current mode with the same
      // weights: the last pixel's R = 84 over W = 1.75 gives 0x1.800002p+5, not 48.
      {"DividerAndEdges",
       {1, 1, 1, 0, 1, 1, 1},
       {{2, 1, 8}, {4, 1, 4}, {8, 1, 2}, {99, 1, -7}, {16, 1, 64}, {32, 1, 32}, {64, 1, 16}},
       HALVING_TAPS,
       {{0x1.b6db7p+1f, 1, 0x1.800002p+2f},
        {4.5f, 1, 4.5f},
        {0x1.800002p+2f, 1, 0x1.b6db7p+1f},
        {99, 1, -7},
        {0x1.b6db7p+4f, 1, 0x1.800002p+5f},
        {36, 1, 36},
        {0x1.800002p+5f, 1, 0x1.b6db7p+4f}}},
      {"RadiusBeyondRun",
       {1, 1, 1},
       {{2, 0, 1}, {4, 0, 2}, {8, 0, 3}},
       {0.03125f, 0.0625f, 0.125f, 0.25f, 0.5f, 1.0f, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f},
       {{0x1.b6db7p+1f, 0, 0x1.924926p+0f}, {4.5f, 0, 2}, {0x1.800002p+2f, 0, 0x1.36db6ep+1f}}},
      {"LoneOpaquePixel",
       {0, 1, 0},
       {{nan, -0.0f, 5}, {0.1f, -2.5f, 1e30f}, {-0.0f, 3, 1e-40f}},
       HALVING_TAPS,
       {{nan, -0.0f, 5}, {0.1f, -2.5f, 1e30f}, {-0.0f, 3, 1e-40f}}},
      {"OnePixelLine", {1}, {{-0.0f, nan, 1e-3f}}, HALVING_TAPS, {{-0.0f, nan, 1e-3f}}},
      // K = 0: every window is the pixel alone, so everything is copied bit for bit.
      {"RadiusZero",
       {1, 1, 0, 1},
       {{-0.0f, nan, 0.1f}, {1e-40f, -3, 7}, {nan, 1, 2}, {0.3f, 0.7f, -0.0f}},
       {1.0f},
       {{-0.0f, nan, 0.1f}, {1e-40f, -3, 7}, {nan, 1, 2}, {0.3f, 0.7f, -0.0f}}},
      // Weighted mean of the middle pixel would give red 0x1.99999cp-4; the uniform window
      // keeps 0.1f = 0x1.99999ap-4 exactly.
      {"UniformFloatWindow",
       {1, 1, 1, 1, 1},
       std::vector<Rgb>(5, Rgb{tenth, 1 / 3.0f, 1e-3f}),
       {0.3f, 0.7f, 1.0f, 0.7f, 0.3f},
       std::vector<Rgb>(5, Rgb{tenth, 1 / 3.0f, 1e-3f})},
      // Only the windows that reach the 20 are averaged, over all their samples.
      {"OneDifferentSample",
       {1, 1, 1, 1, 1},
       {{10, 3, tenth}, {10, 3, tenth}, {10, 3, tenth}, {10, 3, tenth}, {20, 3, tenth}},
       HALVING_TAPS,
       {{10, 3, tenth},
        {10, 3, tenth},
        {11, 3, tenth},                                     // R 27.5, W 2.5
        {0x1.871c72p+3f, 3, tenth},                         // R 27.5, W 2.25
        {0x1.f6db7p+3f, 0x1.800002p+1f, 0x1.99999cp-4f}}},  // R 27.5, G 5.25, W 1.75
      // -0 and +0 compare equal, so the first window is uniform and keeps its signs. A sample
      // of weight 0 is still compared: the middle window meets 5, is averaged, and its -0
      // green becomes 0 + 1 * -0 = +0.
      {"SignedZerosAndZeroWeights",
       {1, 1, 1},
       {{-0.0f, 0.0f, 1}, {0.0f, -0.0f, 1}, {5, 5, 1}},
       {0.0f, 1.0f, 0.0f},
       {{-0.0f, 0.0f, 1}, {0.0f, 0.0f, 1}, {5, 5, 1}}},
      // A NaN never counts as a difference, not even as the last sample: the window 2, NaN, 1
      // stays uniform although 1 differs from the pixel's 2. The middle window meets 1 then 2
      // and is averaged, NaN included.
      {"NanIsNoDifference",
       {1, 1, 1},
       {{1, 1, 1}, {nan, 1, 1}, {2, 1, 1}},
       HALVING_TAPS,
       {{1, 1, 1}, {NAN_ANY, 1, 1}, {2, 1, 1}}},
      // The forward walk compares with the last sample of the backward walk, here the NaN, so
      // the middle window stays uniform; the last one meets 1 against its 2 and is averaged
      // (R 2.5, G 1.5 over W 1.5).
      {"NanLastSampleCarriesIntoForwardWalk",
       {1, 1, 1},
       {{nan, 1, 1}, {1, 1, 1}, {2, 1, 1}},
       {0.5f, 1.0f, 0.5f},
       {{nan, 1, 1}, {1, 1, 1}, {0x1.aaaaacp+0f, 1, 1}}},
      // Entry K + d weights offset d: backwards 1/4, forwards 1/2. R = 4 + 4 over W 1.5,
      // 8 + 1 + 8 over 1.75 (14 over 1.75 with the sides swapped), 16 + 2 over 1.25.
      {"OffsetSign",
       {1, 1, 1},
       {{4, 1, 0}, {8, 1, 0}, {16, 1, 0}},
       {0.25f, 1.0f, 0.5f},
       {{0x1.555556p+2f, 1, 0}, {0x1.36db6ep+3f, 1, 0}, {0x1.cccccep+3f, 1, 0}}},
      // Only the centre weighs: W = 1 and each sum is the pixel's own value.
      {"ZeroSideWeights",
       {1, 1, 1},
       {{3, 0.1f, 1e30f}, {5, 0.2f, -1e30f}, {7, 0.3f, 1e-40f}},
       {0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
       {{3, 0.1f, 1e30f}, {5, 0.2f, -1e30f}, {7, 0.3f, 1e-40f}}},
  };
  return cases;
}

class LegacyPassCases : public ::testing::TestWithParam<std::tuple<LegacyCase, Direction>> {};

TEST_P(LegacyPassCases, MatchesHandComputedLine) {
  const auto& [c, direction] = GetParam();
  LineImage image(direction, c.mask, c.colours);
  const auto radius = static_cast<std::int32_t>(c.taps.size() / 2);
  if (direction == Direction::ROW) {
    LegacyRowPass(image.Mask(), image.Source(), image.Destination(), c.taps.data(), image.Width(),
                  image.Height(), image.Width(), 1, 1, radius);
  } else {
    LegacyColumnPass(image.Mask(), image.Source(), image.Destination(), c.taps.data(),
                     image.Width(), image.Height(), 1, image.Height(), 1, radius);
  }
  image.ExpectResult(c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, LegacyPassCases,
                         ::testing::Combine(::testing::ValuesIn(Cases()),
                                            ::testing::Values(Direction::ROW, Direction::COLUMN)),
                         CaseAndDirectionName());

}  // namespace
}  // namespace tavik::test
