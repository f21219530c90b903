#include "support/FloatCompare.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iomanip>
#include <limits>
#include <sstream>

#include "blur/FloatBits.h"

namespace tavik::test {
namespace {

bool Matches(float expected, float actual) {
  const bool any_nan = BitsOf(expected) == BitsOf(AnyNan());
  return any_nan ? std::isnan(actual) : BitsOf(expected) == BitsOf(actual);
}

constexpr std::int32_t GRID_REACH = 2;  // the grid shows 5 x 5 pixels around the first difference

float ValueAt(const PlaneView& plane, std::int32_t x, std::int32_t y, std::int32_t c) {
  const std::size_t index = (static_cast<std::size_t>(y) * static_cast<std::size_t>(plane.width) +
                             static_cast<std::size_t>(x)) *
                                static_cast<std::size_t>(plane.channels) +
                            static_cast<std::size_t>(c);
  return plane.data[index];
}

}  // namespace

float PayloadNan() { return FloatFromBits(0x7fc0beefu); }
float AnyNan() { return std::numeric_limits<float>::quiet_NaN(); }

std::string HexFloat(float value) {
  std::ostringstream text;
  text << std::hexfloat << value << " (0x" << std::hex << BitsOf(value) << ")";
  return text.str();
}

::testing::AssertionResult SameFloat(float expected, float actual) {
  if (Matches(expected, actual)) return ::testing::AssertionSuccess();
  const bool any_nan = BitsOf(expected) == BitsOf(AnyNan());
  return ::testing::AssertionFailure()
         << "expected " << (any_nan ? std::string("any NaN") : HexFloat(expected)) << ", got "
         << HexFloat(actual);
}

::testing::AssertionResult SamePlanes(const PlaneView& expected, const PlaneView& actual) {
  if (expected.width != actual.width || expected.height != actual.height ||
      expected.channels != actual.channels) {
    return ::testing::AssertionFailure()
           << "shapes differ: expected " << expected.width << " x " << expected.height << " x "
           << expected.channels << ", got " << actual.width << " x " << actual.height << " x "
           << actual.channels;
  }
  std::int32_t first_x = -1;
  std::int32_t first_y = -1;
  std::int32_t first_c = -1;
  std::size_t differing = 0;
  for (std::int32_t y = 0; y < expected.height; ++y) {
    for (std::int32_t x = 0; x < expected.width; ++x) {
      for (std::int32_t c = 0; c < expected.channels; ++c) {
        if (Matches(ValueAt(expected, x, y, c), ValueAt(actual, x, y, c))) continue;
        if (differing++ == 0) {
          first_x = x;
          first_y = y;
          first_c = c;
        }
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();

  std::ostringstream grid;
  grid << differing << " values differ; first at x " << first_x << ", y " << first_y << ", channel "
       << first_c << ": expected " << HexFloat(ValueAt(expected, first_x, first_y, first_c))
       << ", got " << HexFloat(ValueAt(actual, first_x, first_y, first_c)) << "\nchannel "
       << first_c << " around it, expected / actual (* differs):\n";
  const std::int32_t x0 = std::max(0, first_x - GRID_REACH);
  const std::int32_t x1 = std::min(expected.width - 1, first_x + GRID_REACH);
  const std::int32_t y0 = std::max(0, first_y - GRID_REACH);
  const std::int32_t y1 = std::min(expected.height - 1, first_y + GRID_REACH);
  grid << std::setprecision(9);
  for (std::int32_t y = y0; y <= y1; ++y) {
    grid << "  y " << y << ":";
    for (std::int32_t x = x0; x <= x1; ++x) {
      const float e = ValueAt(expected, x, y, first_c);
      const float a = ValueAt(actual, x, y, first_c);
      grid << "  " << (Matches(e, a) ? ' ' : '*') << e << " / " << a;
    }
    grid << "\n";
  }
  return ::testing::AssertionFailure() << grid.str();
}

}  // namespace tavik::test
