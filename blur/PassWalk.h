// What the plain passes of both modes share: the geometry of one pixel's walk along its line, and
// the bit-for-bit copy that transparent pixels get.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tavik {

// `step` pixels between neighbours, `position` along a line of `extent` pixels. Offsets are
// 64-bit so that frames of 2^31 floats or more index correctly.
struct Walk {
  std::ptrdiff_t step;
  std::int32_t position;
  std::int32_t extent;
};

inline void CopyColour(const float* source, float* destination, std::ptrdiff_t p) {
  std::memcpy(destination + 3 * p, source + 3 * p, 3 * sizeof(float));
}

}  // namespace tavik
