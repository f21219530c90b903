// The per-frame settings of one render call.
#pragma once

#include <cstdint>

namespace tavik {

enum BiasDirection : std::int32_t {
  BIAS_VERTICAL = 1,    // columns blurred last
  BIAS_HORIZONTAL = 2,  // rows blurred last
};

struct BlurSettings {
  std::int32_t bit_depth;       // 8, 16 or 32
  float amount;                 // "Blur Amount" in full-resolution pixels
  float smoothness;             // whole part of "Blur Smoothness", a percentage
  std::int32_t repeat_count;    // "Number of Repeat"
  std::int32_t bias_direction;  // BiasDirection
  bool legacy;                  // "Legacy"
};

}  // namespace tavik
