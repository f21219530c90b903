// Gaussian taps of both modes. Neither is normalised: each pass divides by its own weight total.
#pragma once

#include <cstdint>

namespace tavik {

// Current mode: taps[j] = exp(-j^2 / (2 s^2)) for j = 0..radius, with s = r / 3 formed from the
// unrounded radius r. taps must hold radius + 1 floats.
void BuildCurrentKernel(float* taps, float r, std::int32_t radius);

// Legacy mode: taps[K + i] = taps[K - i] = exp(-i^2 / (2 sigma^2)), taps[K] = 1.
// taps must hold 2K + 1 floats.
void BuildSymmetricKernel(float* taps, std::int32_t radius, float sigma);

}  // namespace tavik
