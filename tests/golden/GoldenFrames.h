// The golden frames: parameters, input pixels and the expected colour of each output pixel, read
// from the data file that derive_frames.py writes from the blur's stated arithmetic.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tavik::golden {

struct GoldenFrame {
  std::string name;
  int depth = 8;  // 8, 16 or 32
  std::int32_t width = 0;
  std::int32_t height = 0;
  double amount = 0.0;
  std::int32_t smoothness_fixed = 0;  // 16.16, as the host stores "Blur Smoothness"
  std::int32_t repeat = 0;
  std::int32_t bias = 0;
  std::int32_t legacy = 0;
  std::int32_t downsample_numerator = 1;
  std::int32_t downsample_denominator = 1;
  // alpha, red, green, blue per pixel, row by row; integer depths hold whole numbers.
  std::vector<double> input;
  // red, green, blue per pixel, row by row.
  std::vector<double> expected;
};

// Every frame of the file; throws std::runtime_error naming the line that does not parse.
std::vector<GoldenFrame> ReadGoldenFrames(const std::string& path);

inline void PrintTo(const GoldenFrame& frame, std::ostream* out) { *out << frame.name; }

}  // namespace tavik::golden
