/*
 * Splits one row of alpha-first float pixels into packed colours and a byte mask, the layout the
 * masked passes read.
 */
#include "blur/FloatPixelRows.h"

namespace tavik {

void TakeRow(const FloatPixelRows& rows, std::ptrdiff_t y, std::int32_t width, float* colours,
             std::uint8_t* mask) {
  // The stride counts bytes, so it is applied before the cast to float.
  const float* pixel = reinterpret_cast<const float*>(rows.first + y * rows.row_bytes);
  for (std::int32_t x = 0; x < width; ++x, pixel += 4) {
    colours[3 * x] = pixel[1];
    colours[3 * x + 1] = pixel[2];
    colours[3 * x + 2] = pixel[3];
    mask[x] = OpaqueAlpha(pixel[0]) ? 1 : 0;
  }
}

}  // namespace tavik
