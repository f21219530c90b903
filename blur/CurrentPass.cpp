// Current-mode masked pass, plain form.
//
// Each opaque pixel becomes the weighted mean of the run of opaque neighbours around it, up to
// `radius` pixels on each side, with the one-sided taps k[d] weighting distance d on both sides.
// Accumulation runs in walk order (the pixel, then backwards, then forwards), every product is
// rounded before it is added, and the sums are scaled by one reciprocal of the weight total:
// this order fixes the result to the last bit, and the fast forms must follow it exactly.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "blur/MaskedPass.h"
#include "blur/PassWalk.h"

namespace tavik {
namespace {

// Writes pixel p's red, green and blue at `out`.
void BlurPixel(const std::uint8_t* mask, const float* source, float* out, const float* taps,
               std::ptrdiff_t p, const Walk& walk, std::int32_t radius) {
  if (mask[p] == 0) {
    std::memcpy(out, source + 3 * p, 3 * sizeof(float));
    return;
  }
  float weight = 0.0f;
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
  const auto visit = [&](std::int32_t d, std::ptrdiff_t q) {
    const float k = taps[d];
    const float* colour = source + 3 * q;
    weight += k;
    red += k * colour[0];
    green += k * colour[1];
    blue += k * colour[2];
  };

  const std::int32_t backward = std::min(radius, walk.position);
  for (std::int32_t d = 0; d <= backward; ++d) {
    const std::ptrdiff_t q = p - d * walk.step;
    if (mask[q] == 0) break;
    visit(d, q);
  }
  const std::int32_t forward = std::min(radius, walk.extent - 1 - walk.position);
  for (std::int32_t d = 1; d <= forward; ++d) {
    const std::ptrdiff_t q = p + d * walk.step;
    if (mask[q] == 0) break;
    visit(d, q);
  }

  // An ordered comparison, so that a total that is not a number gives 0 like a zero total.
  const float f = (weight < 0.0f || weight > 0.0f) ? 1.0f / weight : 0.0f;
  out[0] = f * red;
  out[1] = f * green;
  out[2] = f * blue;
}

}  // namespace

void CurrentRowPass(const std::uint8_t* mask, const float* source, float* destination,
                    const float* taps, std::int32_t width, std::int32_t /*height*/,
                    std::int32_t band_count, std::int32_t band_start, std::int32_t radius) {
  for (std::int32_t y = band_start; y < band_start + band_count; ++y) {
    const std::ptrdiff_t row_start = std::ptrdiff_t{y} * width;
    for (std::int32_t x = 0; x < width; ++x) {
      const std::ptrdiff_t p = row_start + x;
      BlurPixel(mask, source, destination + 3 * p, taps, p, Walk{1, x, width}, radius);
    }
  }
}

void CurrentRowPassFromPixels(const FloatPixelRows& input, std::uint8_t* mask, float* spare,
                              float* destination, const float* taps, std::int32_t width,
                              std::int32_t /*height*/, std::int32_t band_count,
                              std::int32_t band_start, std::int32_t radius) {
  float* colours = spare + 3 * std::ptrdiff_t{band_start} * width;
  for (std::int32_t y = band_start; y < band_start + band_count; ++y) {
    const std::ptrdiff_t row_start = std::ptrdiff_t{y} * width;
    std::uint8_t* row_mask = mask + row_start;
    TakeRow(input, y, width, colours, row_mask);
    for (std::int32_t x = 0; x < width; ++x) {
      BlurPixel(row_mask, colours, destination + 3 * (row_start + x), taps, x, Walk{1, x, width},
                radius);
    }
  }
}

void CurrentColumnPass(const std::uint8_t* mask, const float* source, float* destination,
                       const float* taps, std::int32_t width, std::int32_t height,
                       std::int32_t band_count, std::int32_t band_start, std::int32_t radius) {
  for (std::int32_t y = 0; y < height; ++y) {
    const std::ptrdiff_t row_start = std::ptrdiff_t{y} * width;
    for (std::int32_t x = band_start; x < band_start + band_count; ++x) {
      const std::ptrdiff_t p = row_start + x;
      BlurPixel(mask, source, destination + 3 * p, taps, p, Walk{width, y, height}, radius);
    }
  }
}

void CurrentRowPassToPixels(const std::uint8_t* mask, const float* source, const float* taps,
                            std::int32_t width, std::int32_t /*height*/, std::int32_t band_count,
                            std::int32_t band_start, std::int32_t radius,
                            const FloatPixelRows& output) {
  for (std::int32_t y = band_start; y < band_start + band_count; ++y) {
    const std::ptrdiff_t row_start = std::ptrdiff_t{y} * width;
    for (std::int32_t x = 0; x < width; ++x) {
      BlurPixel(mask, source, RedOf(output, x, y), taps, row_start + x, Walk{1, x, width}, radius);
    }
  }
}

void CurrentColumnPassToPixels(const std::uint8_t* mask, const float* source, const float* taps,
                               std::int32_t width, std::int32_t height, std::int32_t band_count,
                               std::int32_t band_start, std::int32_t radius,
                               const FloatPixelRows& output) {
  for (std::int32_t y = 0; y < height; ++y) {
    const std::ptrdiff_t row_start = std::ptrdiff_t{y} * width;
    for (std::int32_t x = band_start; x < band_start + band_count; ++x) {
      BlurPixel(mask, source, RedOf(output, x, y), taps, row_start + x, Walk{width, y, height},
                radius);
    }
  }
}

}  // namespace tavik
