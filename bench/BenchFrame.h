// Frames the benchmarks run on: random colour, and a mask that is fully opaque or has about 30%
// of its pixels transparent in irregular regions.
#pragma once

#include <cstdint>
#include <vector>

#include "AlignedFloats.h"

namespace tavik::bench {

struct BenchFrame {
  std::int32_t width;
  std::int32_t height;
  std::vector<std::uint8_t> mask;
  AlignedFloats source;
  AlignedFloats destination;
};

// Built once per size and mask, then shared by every benchmark.
BenchFrame& Frame(std::int32_t width, std::int32_t height, bool masked);

// The taps a row pass (columns = false) or column pass takes over the first `lines` rows (columns)
// of the frame at this radius: each opaque pixel's run within the radius on both sides, plus
// itself.
double PassTaps(const BenchFrame& frame, std::int32_t radius, bool columns, std::int32_t lines);

// How many of `lines` lines (each `along` pixels long) to run so that a plain pass stays near a
// fixed amount of work; the benchmarks scale their time back up to the whole frame.
std::int32_t LinesWithinBudget(std::int32_t lines, std::int32_t along, std::int32_t radius,
                               double pixel_tap_budget);

}  // namespace tavik::bench
