// Bit-level float helpers for the exact-math tests: results are compared bit for bit, and a
// failure prints hexadecimal floats, which show the last bit.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace tavik::exactmath {

inline std::uint32_t BitsOf(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline float FloatFromBits(std::uint32_t bits) {
  float x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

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
