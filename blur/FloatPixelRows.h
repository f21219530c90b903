// Rows of float pixels outside the work buffers, as a host's float world holds them: alpha, red,
// green and blue, four floats per pixel. A pass that writes them writes red, green and blue and
// never alpha; a pass that reads them takes the colours and the opacity of each pixel.
#pragma once

#include <cstddef>
#include <cstdint>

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

// Whether a float alpha makes its pixel opaque: +0.0, -0.0 and NaN are transparent; every other
// value, negatives included, is opaque. (Ordered comparisons are false for NaN.)
inline bool OpaqueAlpha(float alpha) { return alpha < 0.0f || alpha > 0.0f; }

// Row y's red, green and blue into `colours` (3 floats per pixel, as a plane's row holds them) and
// its opacity into `mask` (1 for opaque, 0 for transparent), `width` pixels; the bits are kept.
// Out of line, compiled for every processor: the fast passes take the last pixels of a row with
// it, and an inline copy emitted by an instruction set's file could be kept for every caller.
void TakeRow(const FloatPixelRows& rows, std::ptrdiff_t y, std::int32_t width, float* colours,
             std::uint8_t* mask);

}  // namespace tavik
