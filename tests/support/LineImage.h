// A line of pixels embedded in a small image, for checking a masked pass value by value.
//
// The line is the middle row of a three-row image (row passes) or the middle column of a
// three-column image (column passes). The lines beside it are opaque with a far-off colour, so a
// pass that reads outside its band shows in the result; the destination starts filled with a
// sentinel and both planes carry guard floats before and after, so a stray write shows too.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "support/FloatCompare.h"

namespace tavik::test {

struct Rgb {
  float r;
  float g;
  float b;
};

enum class Direction { ROW, COLUMN };

std::string DirectionName(Direction direction);
void PrintTo(Direction direction, std::ostream* os);

// Names the tests of a table of named line cases crossed with both directions.
struct CaseAndDirectionName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return std::string(std::get<0>(info.param).name) + DirectionName(std::get<1>(info.param));
  }
};

inline constexpr float SENTINEL = -12345.5f;

// A float plane with guard floats on both sides.
class GuardedPlane {
 public:
  GuardedPlane(std::size_t count, float fill);
  float* Data() { return storage_.data() + GUARD; }
  const float* Data() const { return storage_.data() + GUARD; }
  bool GuardsIntact() const;

 private:
  static constexpr std::size_t GUARD = 16;
  std::vector<float> storage_;
};

class LineImage {
 public:
  LineImage(Direction direction, const std::vector<std::uint8_t>& line_mask,
            const std::vector<Rgb>& line_colours);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  const std::uint8_t* Mask() const { return mask_.data(); }
  const float* Source() const { return source_.Data(); }
  float* Destination() { return destination_.Data(); }

  // The line of the destination equals `expected`, and nothing else was written.
  void ExpectResult(const std::vector<Rgb>& expected) const;
  // The destination is still all sentinel.
  void ExpectUntouched() const;

 private:
  std::ptrdiff_t LinePixel(std::size_t i) const;

  Direction direction_;
  std::size_t length_;
  std::int32_t width_;
  std::int32_t height_;
  std::vector<std::uint8_t> mask_;
  GuardedPlane source_;
  GuardedPlane destination_;
};

}  // namespace tavik::test
