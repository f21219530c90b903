// Current-mode passes on hand-computed lines. Taps {1, 1/2, 1/4} keep every sum exact, so the
// only rounding is in f = 1/W and in f * sum; with W = 1.75, f = 0x1.24924ap-1.
#include <gtest/gtest.h>

#include <limits>
#include <tuple>
#include <vector>

#include "blur/MaskedPass.h"
#include "support/LineImage.h"

namespace tavik::test {
namespace {

struct CurrentCase {
  const char* name;
  std::vector<std::uint8_t> mask;
  std::vector<Rgb> colours;
  std::vector<float> taps;
  std::int32_t radius;
  std::vector<Rgb> expected;
};

void PrintTo(const CurrentCase& c, std::ostream* os) { *os << c.name; }

const float INF = std::numeric_limits<float>::infinity();
const std::vector<float> HALVING_TAPS = {1.0f, 0.5f, 0.25f};

const std::vector<CurrentCase>& Cases() {
  static const std::vector<CurrentCase> cases = {
      // Runs 2 4 8 | 16 32 64 (red), blue mirrored. The last pixel: W = 1.75, R = 64 + 16 + 4 =
      // 84, and f * 84 = 0x1.800002p+5, one step above 48 = 84 / 1.75: the sums are scaled by
      // the reciprocal, not divided. Green is 1 everywhere: f * 1.75 = 1.
      {"DividerAndEdges",
       {1, 1, 1, 0, 1, 1, 1},
       {{2, 1, 8}, {4, 1, 4}, {8, 1, 2}, {99, 1, -7}, {16, 1, 64}, {32, 1, 32}, {64, 1, 16}},
       HALVING_TAPS,
       2,
       {{0x1.b6db7p+1f, 1, 0x1.800002p+2f},  // R 6, B 10.5 over W 1.75
        {4.5f, 1, 4.5f},                     // R 9, B 9 over W 2
        {0x1.800002p+2f, 1, 0x1.b6db7p+1f},  // R 10.5, B 6 over W 1.75
        {99, 1, -7},
        {0x1.b6db7p+4f, 1, 0x1.800002p+5f},  // R 48, B 84 over W 1.75
        {36, 1, 36},                         // R 72, B 72 over W 2
        {0x1.800002p+5f, 1, 0x1.b6db7p+4f}}},
      // Radius 5 over a run of 3: the walks end at the image edge, taps beyond 2 unused.
      {"RadiusBeyondRun",
       {1, 1, 1},
       {{2, 0, 1}, {4, 0, 2}, {8, 0, 3}},
       {1.0f, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f},
       5,
       {{0x1.b6db7p+1f, 0, 0x1.924926p+0f},     // R 6, B 2.75 over W 1.75
        {4.5f, 0, 2},                           // R 9, B 4 over W 2
        {0x1.800002p+2f, 0, 0x1.36db6ep+1f}}},  // R 10.5, B 4.25 over W 1.75
      // W = 1 exactly: the opaque pixel keeps its colour; transparent ones keep their bits.
      {"LoneOpaquePixel",
       {0, 1, 0},
       {{PayloadNan(), -0.0f, INF}, {0.1f, -2.5f, 1e30f}, {-0.0f, 3, 1e-40f}},
       HALVING_TAPS,
       2,
       {{PayloadNan(), -0.0f, INF}, {0.1f, -2.5f, 1e30f}, {-0.0f, 3, 1e-40f}}},
      {"OnePixelLine", {1}, {{0.1f, 1 / 3.0f, 1e-3f}}, HALVING_TAPS, 2, {{0.1f, 1 / 3.0f, 1e-3f}}},
      // Neither walk runs: W = 0 gives f = 0.
      {"NegativeRadius",
       {1, 0, 1},
       {{3, 4, 5}, {6, 7, 8}, {9, 10, 11}},
       {1.0f},
       -1,
       {{0, 0, 0}, {6, 7, 8}, {0, 0, 0}}},
  };
  return cases;
}

class CurrentPassCases : public ::testing::TestWithParam<std::tuple<CurrentCase, Direction>> {};

TEST_P(CurrentPassCases, MatchesHandComputedLine) {
  const auto& [c, direction] = GetParam();
  LineImage image(direction, c.mask, c.colours);
  const auto pass = direction == Direction::ROW ? CurrentRowPass : CurrentColumnPass;
  pass(image.Mask(), image.Source(), image.Destination(), c.taps.data(), image.Width(),
       image.Height(), 1, 1, c.radius);
  image.ExpectResult(c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, CurrentPassCases,
                         ::testing::Combine(::testing::ValuesIn(Cases()),
                                            ::testing::Values(Direction::ROW, Direction::COLUMN)),
                         CaseAndDirectionName());

}  // namespace
}  // namespace tavik::test
