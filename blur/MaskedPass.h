// The plain one-dimensional masked Gaussian passes: the reference form of the blur.
//
// A pass reads the colour of one RGB plane (pixel p = y * width + x holds red, green and blue at
// 3p, 3p + 1, 3p + 2) and writes the normalised weighted mean of each opaque pixel's neighbours
// into another. A neighbour run stops at the image edge and at the first pixel whose mask byte
// is zero; transparent pixels are copied unchanged. Source and destination must differ.
// A pass touches only its band: rows [bandStart, bandStart + count) for a row pass, columns for a
// column pass. Counts of zero or less write nothing.
#pragma once

#include <cstdint>

namespace tavik {

// Current mode: one-sided taps k[0..radius], k[0] the pixel's own weight.
void CurrentRowPass(const std::uint8_t* mask, const float* source, float* destination,
                    const float* taps, std::int32_t width, std::int32_t height,
                    std::int32_t bandCount, std::int32_t bandStart, std::int32_t radius);
void CurrentColumnPass(const std::uint8_t* mask, const float* source, float* destination,
                       const float* taps, std::int32_t width, std::int32_t height,
                       std::int32_t bandCount, std::int32_t bandStart, std::int32_t radius);

// Legacy mode: symmetric taps[0..2K], taps[K] the pixel's own weight; a window whose samples
// all carry the pixel's exact colour returns that colour bit for bit.
void LegacyRowPass(const std::uint8_t* mask, const float* source, float* destination,
                   const float* taps, std::int32_t width, std::int32_t height,
                   std::int32_t columnCount, std::int32_t rowCount, std::int32_t bandStart,
                   std::int32_t radius);
void LegacyColumnPass(const std::uint8_t* mask, const float* source, float* destination,
                      const float* taps, std::int32_t width, std::int32_t height,
                      std::int32_t columnCount, std::int32_t rowCount, std::int32_t bandStart,
                      std::int32_t radius);

}  // namespace tavik
