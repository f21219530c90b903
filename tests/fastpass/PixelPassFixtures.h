// What the tests of the passes that read or write a frame's float pixels share: pixel rows outside
// any plane, as a host's float world holds them, whose every word starts as a pattern no pass
// writes; the sizes and masks of their cases; the bands a test splits an image into; current-mode
// taps of a radius.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "PassImage.h"
#include "blur/FloatBits.h"
#include "blur/FloatPixelRows.h"
#include "blur/Kernels.h"

namespace tavik::testing {

// Words no pass writes: alpha is a NaN with its own payload, colour an ordinary number, so that a
// stray store of any value shows.
constexpr std::uint32_t ALPHA_WORD = 0xffc0ffeeu;
constexpr std::uint32_t COLOUR_WORD = 0x3f5a5a5au;
constexpr std::uint32_t PADDING_WORD = 0x7f0dd0ddu;

// Float pixel rows of a width x height image: `padding` floats after each row, stored top-down or
// bottom-up.
struct PixelBuffer {
  PixelBuffer(std::int32_t image_width, std::int32_t image_height, std::int32_t padding,
              bool bottom_up)
      : width(image_width), height(image_height), row_floats(4 * image_width + padding) {
    words.assign(static_cast<std::size_t>(row_floats) * height, FloatFromBits(PADDING_WORD));
    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width; ++x) {
        float* pixel = Pixel(x, y);
        pixel[0] = FloatFromBits(ALPHA_WORD);
        for (int c = 1; c < 4; ++c) pixel[c] = FloatFromBits(COLOUR_WORD);
      }
    }
    const std::ptrdiff_t row_bytes = std::ptrdiff_t{row_floats} * 4;
    auto* first = reinterpret_cast<unsigned char*>(words.data());
    rows = bottom_up ? FloatPixelRows{first + (height - 1) * row_bytes, -row_bytes}
                     : FloatPixelRows{first, row_bytes};
  }

  float* Pixel(std::int32_t x, std::int32_t y) {
    const std::int32_t stored_row = rows.row_bytes < 0 ? height - 1 - y : y;
    return words.data() + std::ptrdiff_t{stored_row} * row_floats + 4 * x;
  }

  std::int32_t width;
  std::int32_t height;
  std::int32_t row_floats;
  std::vector<float> words;
  FloatPixelRows rows{};
};

struct ImageSize {
  std::int32_t width;
  std::int32_t height;
};

// Opaque, transparent, and cut by transparency in a few ways.
inline constexpr MaskKind PIXEL_PASS_MASKS[] = {
    MaskKind::OPAQUE, MaskKind::TRANSPARENT, MaskKind::HALF, MaskKind::ISOLATED, MaskKind::BLOBS};

struct Band {
  std::int32_t start;
  std::int32_t count;
};

// Current-mode taps of a radius, from an r with a fraction, as a schedule's usually has.
inline std::vector<float> CurrentTaps(std::int32_t radius) {
  std::vector<float> taps(static_cast<std::size_t>(radius) + 1);
  BuildCurrentKernel(taps.data(), static_cast<float>(radius) + 0.37f, radius);
  return taps;
}

}  // namespace tavik::testing
