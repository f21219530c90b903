// The plain one-dimensional masked Gaussian passes: the reference form of the blur.
//
// A pass reads the colour of one RGB plane (pixel p = y * width + x holds red, green and blue at
// 3p, 3p + 1, 3p + 2) and writes the normalised weighted mean of each opaque pixel's neighbours
// into another. A neighbour run stops at the image edge and at the first pixel whose mask byte
// is zero; transparent pixels are copied unchanged. Source and destination must differ.
// A pass touches only its band: rows [band_start, band_start + count) for a row pass, columns for a
// column pass. Counts of zero or less write nothing.
//
// The result is fixed to the last bit, and the fast forms must reproduce it: samples are summed
// in walk order (the pixel, then backwards, then forwards), each product rounded to float before
// it is added, and each sum is multiplied by one reciprocal of the weight total. Offsets are
// formed in 64 bits, so planes of 2^31 floats or more are addressed correctly.
#pragma once

#include <cstdint>

#include "blur/FloatPixelRows.h"

namespace tavik {

// Current mode: one-sided taps k[0..radius], k[0] the pixel's own weight. A weight total of zero
// (a negative radius) makes opaque pixels black; a NaN total is taken as zero.
void CurrentRowPass(const std::uint8_t* mask, const float* source, float* destination,
                    const float* taps, std::int32_t width, std::int32_t height,
                    std::int32_t band_count, std::int32_t band_start, std::int32_t radius);
void CurrentColumnPass(const std::uint8_t* mask, const float* source, float* destination,
                       const float* taps, std::int32_t width, std::int32_t height,
                       std::int32_t band_count, std::int32_t band_start, std::int32_t radius);

// The same passes writing each pixel's red, green and blue into pixel (x, y) of `output` instead
// of a plane: a frame's last pass, whose results need no other conversion.
void CurrentRowPassToPixels(const std::uint8_t* mask, const float* source, const float* taps,
                            std::int32_t width, std::int32_t height, std::int32_t band_count,
                            std::int32_t band_start, std::int32_t radius,
                            const FloatPixelRows& output);
void CurrentColumnPassToPixels(const std::uint8_t* mask, const float* source, const float* taps,
                               std::int32_t width, std::int32_t height, std::int32_t band_count,
                               std::int32_t band_start, std::int32_t radius,
                               const FloatPixelRows& output);

// The row pass of a float frame's first repetition, reading the input's float pixels instead of a
// plane: each row's opacity goes into its row of `mask`, its colours into the first row of the
// band in `spare` (a plane of the image's size, whose band rows the pass may overwrite), and the
// row is blurred from there into `destination` as CurrentRowPass blurs it. So the frame needs no
// copy of its input before the first pass.
void CurrentRowPassFromPixels(const FloatPixelRows& input, std::uint8_t* mask, float* spare,
                              float* destination, const float* taps, std::int32_t width,
                              std::int32_t height, std::int32_t band_count, std::int32_t band_start,
                              std::int32_t radius);

// Legacy mode: taps[K + d] weights the neighbour at offset d, taps[K] the pixel itself. Each
// visited sample is compared with the one visited before it; when none differs the window is
// uniform and the pixel keeps its colour bit for bit. A comparison with NaN is no difference,
// and a NaN sample still becomes the one the next is compared with. Row passes write columns
// [0, column_count) of their rows, column passes rows [0, row_count) of their columns, but the
// walks always run to the image edge (width, height).
void LegacyRowPass(const std::uint8_t* mask, const float* source, float* destination,
                   const float* taps, std::int32_t width, std::int32_t height,
                   std::int32_t column_count, std::int32_t row_count, std::int32_t band_start,
                   std::int32_t radius);
void LegacyColumnPass(const std::uint8_t* mask, const float* source, float* destination,
                      const float* taps, std::int32_t width, std::int32_t height,
                      std::int32_t column_count, std::int32_t row_count, std::int32_t band_start,
                      std::int32_t radius);

}  // namespace tavik
