// The six bands of rows (or of columns) that every pass is cut into, whatever the machine.
#pragma once

#include <cstdint>

namespace tavik {

inline constexpr int BAND_COUNT = 6;

// Band i covers lines starts[i] .. starts[i] + counts[i] - 1. The bands are disjoint and cover
// 0 .. n - 1; the first five are equal and the last takes the remainder.
struct BandTable {
  std::int32_t starts[BAND_COUNT];
  std::int32_t counts[BAND_COUNT];
};

BandTable MakeBandTable(std::int32_t n);

}  // namespace tavik
