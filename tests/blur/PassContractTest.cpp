// What every pass promises beyond its arithmetic: empty bands write nothing, the row passes
// ignore the height, and the legacy passes walk the whole line even when they write part of it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "blur/MaskedPass.h"
#include "support/LineImage.h"

namespace tavik::test {
namespace {

const std::vector<std::uint8_t> LINE_MASK = {1, 1, 0, 1};
const std::vector<Rgb> LINE_COLOURS = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
// The current passes take half a kernel, the centre and then offset 1. The legacy passes take all
// 2K + 1 taps with the centre at index K. Both describe the same weights at radius 1.
const float CURRENT_TAPS[] = {1.0f, 0.5f};
const float LEGACY_TAPS[] = {0.5f, 1.0f, 0.5f};

class EmptyBand : public ::testing::TestWithParam<std::tuple<Direction, std::int32_t>> {};

// The nonpositive count goes where the number of rows (row passes) or columns (column passes)
// belongs; the first line stays 1 and the radius 1, so the count alone makes the band empty.
TEST_P(EmptyBand, WritesNothing) {
  const auto [direction, count] = GetParam();
  const bool rows = direction == Direction::ROW;
  LineImage current(direction, LINE_MASK, LINE_COLOURS);
  (rows ? CurrentRowPass : CurrentColumnPass)(current.Mask(), current.Source(),
                                              current.Destination(), CURRENT_TAPS, current.Width(),
                                              current.Height(), count, 1, 1);
  current.ExpectUntouched();

  LineImage legacy(direction, LINE_MASK, LINE_COLOURS);
  if (rows) {
    LegacyRowPass(legacy.Mask(), legacy.Source(), legacy.Destination(), LEGACY_TAPS, legacy.Width(),
                  legacy.Height(), legacy.Width(), count, 1, 1);
    // The legacy passes take a second count, the pixels written along each line. Here one row is
    // asked for, with no pixels in it. Neither call may write, so both can share one image and one
    // check at the end.
    LegacyRowPass(legacy.Mask(), legacy.Source(), legacy.Destination(), LEGACY_TAPS, legacy.Width(),
                  legacy.Height(), count, 1, 1, 1);
  } else {
    LegacyColumnPass(legacy.Mask(), legacy.Source(), legacy.Destination(), LEGACY_TAPS,
                     legacy.Width(), legacy.Height(), count, legacy.Height(), 1, 1);
    // The column pass takes its column count before its row count, so the empty extent along the
    // line is the second of the two here.
    LegacyColumnPass(legacy.Mask(), legacy.Source(), legacy.Destination(), LEGACY_TAPS,
                     legacy.Width(), legacy.Height(), 1, count, 1, 1);
  }
  legacy.ExpectUntouched();
}

// -1 stands beside 0 so that a negative count is also held to mean empty, not just a count of
// exactly zero.
INSTANTIATE_TEST_SUITE_P(Counts, EmptyBand,
                         ::testing::Combine(::testing::Values(Direction::ROW, Direction::COLUMN),
                                            ::testing::Values(0, -1)));

// A partial line still walks to the image edge: the second pixel's window reaches 8 and 16
// (R 13 over W 2.25), and the pixels past the count stay unwritten.
TEST(LegacyPartialLine, WalksTheWholeExtent) {
  const std::vector<std::uint8_t> mask = {1, 1, 1, 1};
  const std::vector<Rgb> colours = {{2, 1, 0}, {4, 1, 0}, {8, 1, 0}, {16, 1, 0}};
  const float taps[] = {0.25f, 0.5f, 1.0f, 0.5f, 0.25f};
  // If the walk stopped at the count of 2, the reds would be 4 / 1.5 and 5 / 1.5. Reaching the 8
  // makes the first 6 / 1.75.
  const std::vector<Rgb> expected = {{0x1.b6db7p+1f, 1, 0},
                                     {0x1.71c71cp+2f, 1, 0},
                                     {SENTINEL, SENTINEL, SENTINEL},
                                     {SENTINEL, SENTINEL, SENTINEL}};

  LineImage row(Direction::ROW, mask, colours);
  LegacyRowPass(row.Mask(), row.Source(), row.Destination(), taps, row.Width(), row.Height(), 2, 1,
                1, 2);
  row.ExpectResult(expected);

  LineImage column(Direction::COLUMN, mask, colours);
  // One column, two rows of it, starting at column 1, radius 2: the same partial line as above,
  // with the two counts in the opposite order.
  LegacyColumnPass(column.Mask(), column.Source(), column.Destination(), taps, column.Width(),
                   column.Height(), 1, 2, 1, 2);
  column.ExpectResult(expected);
}

// A random image with a quarter of its pixels transparent.
struct RandomImage {
  static constexpr std::int32_t WIDTH = 11;
  static constexpr std::int32_t HEIGHT = 4;
  std::vector<std::uint8_t> mask;
  std::vector<float> source;

  // The fixed seed gives every run of the test the same image. Mask and colours draw from one
  // generator, so reordering the loops changes both.
  RandomImage() : mask(WIDTH * HEIGHT), source(3 * WIDTH * HEIGHT) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> colour(0.0f, 255.0f);
    for (auto& m : mask) m = random() % 4 == 0 ? 0 : 1;
    for (auto& v : source) v = colour(random);
  }
};

TEST(RowPassHeight, DoesNotChangeTheResult) {
  const RandomImage image;
  const float current_taps[] = {1.0f, 0.6f, 0.2f};
  const float legacy_taps[] = {0.2f, 0.6f, 1.0f, 0.6f, 0.2f};
  // Only the height argument varies. The number of rows to process stays 4, and the buffers always
  // hold all 4 rows.
  const auto run = [&](std::int32_t height, bool legacy) {
    // Entries a pass leaves unwritten keep the sentinel, so a skipped row shows up as a
    // difference.
    std::vector<float> out(image.source.size(), SENTINEL);
    const auto h = RandomImage::HEIGHT;
    const auto w = RandomImage::WIDTH;
    if (legacy) {
      LegacyRowPass(image.mask.data(), image.source.data(), out.data(), legacy_taps, w, height, w,
                    h, 0, 2);
    } else {
      CurrentRowPass(image.mask.data(), image.source.data(), out.data(), current_taps, w, height, h,
                     0, 2);
    }
    return out;
  };
  for (const bool legacy : {false, true}) {
    const auto reference = run(RandomImage::HEIGHT, legacy);
    // Heights 0 and 1 are below the 4 rows processed, so clamping to the height would lose rows.
    // With 1 << 30, width times height no longer fits in 32 bits.
    for (const std::int32_t height : {0, 1, 1 << 30}) {
      const auto out = run(height, legacy);
      // Comparing bytes also tells -0 from +0 and lets equal NaN patterns match, which comparing
      // floats would not.
      EXPECT_EQ(0, std::memcmp(reference.data(), out.data(), out.size() * sizeof(float)))
          << (legacy ? "legacy" : "current") << " row pass with height " << height;
    }
  }
}

}  // namespace
}  // namespace tavik::test
