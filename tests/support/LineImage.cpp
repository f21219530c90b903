/*
 * Builds an image around one line of pixels and checks what a pass wrote into it. The constructor
 * fills the mask, source and destination. A test then runs its pass through the plane pointers and
 * calls ExpectResult or ExpectUntouched. Filling and checking both find the line through
 * LinePixel, so the two directions differ only there, in the image size and in the test for pixels
 * off the line.
 */
#include "support/LineImage.h"

#include <algorithm>
#include <cstring>

#include "blur/FloatBits.h"

namespace tavik::test {
namespace {

constexpr float STRAY_COLOUR = 1.0e6f;

}  // namespace

std::string DirectionName(Direction direction) {
  return direction == Direction::ROW ? "Row" : "Column";
}

void PrintTo(Direction direction, std::ostream* os) { *os << DirectionName(direction); }

// The guards come on top of count: 27 floats take 59, with fill in indexes 16 to 42.
GuardedPlane::GuardedPlane(std::size_t count, float fill) : storage_(count + 2 * GUARD, SENTINEL) {
  std::fill(storage_.begin() + GUARD, storage_.end() - GUARD, fill);
}

bool GuardedPlane::GuardsIntact() const {
  for (std::size_t i = 0; i < GUARD; ++i) {
    if (BitsOf(storage_[i]) != BitsOf(SENTINEL)) return false;
    if (BitsOf(storage_[storage_.size() - 1 - i]) != BitsOf(SENTINEL)) return false;
  }
  return true;
}

// A five-pixel row gives a 5 x 3 image, 15 mask bytes and 45 floats per plane. line_colours needs
// an entry for each mask entry.
LineImage::LineImage(Direction direction, const std::vector<std::uint8_t>& line_mask,
                     const std::vector<Rgb>& line_colours)
    : direction_(direction),
      length_(line_mask.size()),
      width_(direction == Direction::ROW ? static_cast<std::int32_t>(length_) : 3),
      height_(direction == Direction::ROW ? 3 : static_cast<std::int32_t>(length_)),
      mask_(length_ * 3, 1),
      source_(length_ * 9, STRAY_COLOUR),
      destination_(length_ * 9, SENTINEL) {
  for (std::size_t i = 0; i < length_; ++i) {
    const std::ptrdiff_t p = LinePixel(i);
    mask_[p] = line_mask[i];
    std::memcpy(source_.Data() + 3 * p, &line_colours[i], sizeof(Rgb));
  }
}

// With five pixels, i = 2 gives 5 + 2 = 7 in a row image and 2 * 3 + 1 = 7 in a column image.
std::ptrdiff_t LineImage::LinePixel(std::size_t i) const {
  const auto index = static_cast<std::ptrdiff_t>(i);
  return direction_ == Direction::ROW ? width_ + index : index * width_ + 1;
}

void LineImage::ExpectResult(const std::vector<Rgb>& expected) const {
  // A size mismatch leaves this method before expected is indexed; the calling test runs on.
  ASSERT_EQ(expected.size(), length_);
  const float* out = destination_.Data();
  for (std::size_t i = 0; i < length_; ++i) {
    const std::ptrdiff_t p = LinePixel(i);
    const float want[3] = {expected[i].r, expected[i].g, expected[i].b};
    for (int c = 0; c < 3; ++c) {
      EXPECT_TRUE(SameFloat(want[c], out[3 * p + c])) << "pixel " << i << " channel " << c;
    }
  }
  // An empty row has width 0, but then the loop has no turns and nothing is divided by it.
  for (std::ptrdiff_t p = 0; p < std::ptrdiff_t{width_} * height_; ++p) {
    const bool on_line = direction_ == Direction::ROW ? p / width_ == 1 : p % width_ == 1;
    if (on_line) continue;
    for (int c = 0; c < 3; ++c) {
      EXPECT_TRUE(SameFloat(SENTINEL, out[3 * p + c])) << "written outside the band: pixel " << p;
    }
  }
  EXPECT_TRUE(destination_.GuardsIntact()) << "written outside the plane";
}

void LineImage::ExpectUntouched() const {
  const float* out = destination_.Data();
  for (std::size_t i = 0; i < length_ * 9; ++i) {
    EXPECT_TRUE(SameFloat(SENTINEL, out[i])) << "float " << i;
  }
  EXPECT_TRUE(destination_.GuardsIntact()) << "written outside the plane";
}

}  // namespace tavik::test
