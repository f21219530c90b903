// The render's horizontal downsample factor as the blur uses it: one single-precision quotient.
#pragma once

#include <cstdint>

namespace tavik {

// float(numerator) / float(denominator), the numerator signed and the denominator unsigned.
// A zero denominator gives an infinity or a NaN, which the plans turn into "no blur".
inline float DownsampleFactor(std::int32_t numerator, std::uint32_t denominator) {
  return static_cast<float>(numerator) / static_cast<float>(denominator);
}

}  // namespace tavik
