// What the exact-math tests share: random bit patterns, and results compared bit for bit with the
// tests' one float comparator.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "blur/FloatBits.h"
#include "support/FloatCompare.h"

namespace tavik::exactmath {

inline std::uint32_t RandomBits(std::mt19937& random) {
  return static_cast<std::uint32_t>(random());
}

// Same bits, or both NaN: the standard functions fix no NaN payload.
inline ::testing::AssertionResult SameResult(float got, float expected) {
  return test::SameFloat(std::isnan(expected) ? test::AnyNan() : expected, got);
}

}  // namespace tavik::exactmath
