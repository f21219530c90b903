// The taps are built with the correctly rounded exponential so that every platform produces the
// same weights. Squares are exact 64-bit integers converted once to float, as large radii need.
#include "blur/Kernels.h"

#include "blur/ExactMath.h"

namespace tavik {
namespace {

float Square(std::int32_t i) { return static_cast<float>(std::int64_t{i} * i); }

}  // namespace

void BuildCurrentKernel(float* taps, float r, std::int32_t radius) {
  const float s = r * 0.33333334f;
  const float c = -1.0f / ((s * s) * 2.0f);
  for (std::int32_t j = 0; j <= radius; ++j) {
    taps[j] = ExactExpf(Square(j) * c);
  }
}

void BuildSymmetricKernel(float* taps, std::int32_t radius, float sigma) {
  taps[radius] = 1.0f;
  if (radius < 1) return;
  const float a = 1.0f / ((sigma * sigma) * 2.0f);
  for (std::int32_t i = 1; i <= radius; ++i) {
    const float w = ExactExpf(-(Square(i) * a));
    taps[radius + i] = w;
    taps[radius - i] = w;
  }
}

}  // namespace tavik
