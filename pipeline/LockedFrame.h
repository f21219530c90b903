// What a schedule's repetitions work on: the frame's locked buffers, its size and its two band
// tables, all fixed before the first pass.
#pragma once

#include <cstdint>

#include "blur/FloatPixelRows.h"
#include "pipeline/BandTable.h"

namespace tavik {

struct LockedFrame {
  std::uint8_t* mask;
  float* plane_a;
  float* plane_b;
  float* taps;
  std::int32_t width;
  std::int32_t height;
  BandTable rows;
  BandTable columns;
  // The output's pixels, when the last pass may write its results there itself (a float frame
  // whose output holds every pixel of the input); null otherwise.
  const FloatPixelRows* output_pixels;
  // The input's pixels, when plane A and the mask are not filled and the first pass takes them
  // from these rows itself (a float frame whose first pass is a row pass); null otherwise.
  const FloatPixelRows* input_pixels;
};

}  // namespace tavik
