// Bit-level float helpers for the exact-math tests: results are compared bit for bit, and a
// failure prints hexadecimal floats, which show the last bit.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "blur/FloatBits.h"

namespace tavik::exactmath {

inline std::uint32_t RandomBits(std::mt19937& random) {
  return static_cast<std::uint32_t>(random());
}

// Same bits, or both NaN.
inline ::testing::AssertionResult SameFloat(float got, float expected) {
  if (BitsOf(got) == BitsOf(expected) || (std::isnan(got) && std::isnan(expected))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got " << std::hexfloat << got << ", expected " << expected << std::defaultfloat;
}

}  // namespace tavik::exactmath
