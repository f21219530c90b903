// Rows of float pixels outside the work buffers, as a host's float world holds them: alpha, red,
// green and blue, four floats per pixel. A pass that writes them writes red, green and blue and
// never alpha.
#pragma once

#include <cstddef>

namespace tavik {

// Pixel (x, y) starts `y * row_bytes + 16 * x` bytes from `first`; row_bytes may be negative (rows
// stored bottom-up) and larger than a row's pixels (padding, which is never written).
struct FloatPixelRows {
  unsigned char* first;
  std::ptrdiff_t row_bytes;
};

// The red of pixel (x, y).
inline float* RedOf(const FloatPixelRows& rows, std::ptrdiff_t x, std::ptrdiff_t y) {
  return reinterpret_cast<float*>(rows.first + y * rows.row_bytes + 16 * x) + 1;
}

}  // namespace tavik
