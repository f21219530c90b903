// Float radii truncated toward zero without leaving the range in which the kernels and passes
// can index their taps.
#pragma once

#include <cmath>
#include <cstdint>

namespace tavik {

// trunc(r) for every r with |r| < 2^31 - 1; NaN gives 0 and larger magnitudes saturate at
// +-limit, so the conversion is never undefined and a radius + 1 or 2K + 1 never wraps.
inline std::int32_t TruncateRadius(float r, std::int32_t limit) {
  if (std::isnan(r)) return 0;
  if (r >= static_cast<float>(limit)) return limit;
  if (r <= -static_cast<float>(limit)) return -limit;
  return static_cast<std::int32_t>(r);
}

}  // namespace tavik
