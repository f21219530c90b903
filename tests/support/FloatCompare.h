// Bit-for-bit comparison of floats and float planes for the tests: the blur is exact to the last
// bit, so -0 and +0 differ and NaN payloads count. Failures print hexadecimal floats, which show
// the last bit, and for planes the first differing pixel with the values around it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tavik::test {

// A NaN with a payload of its own, which a copy must keep bit for bit.
float PayloadNan();
// As an expected value: any NaN is accepted, since arithmetic fixes no payload.
float AnyNan();

// A float as a hexadecimal float and its bits, e.g. "0x1.8p+0 (0x3fc00000)".
std::string HexFloat(float value);

// Equal bit for bit; AnyNan() as the expected value accepts any NaN.
::testing::AssertionResult SameFloat(float expected, float actual);

// Interleaved planes of `channels` floats per pixel, `width` x `height` pixels, rows packed.
struct PlaneView {
  const float* data;
  std::int32_t width;
  std::int32_t height;
  std::int32_t channels;
};

// Equal bit for bit everywhere (SameFloat per value). A failure names the first differing pixel
// (x, y, channel), the number of differing values, and a grid of expected / actual values of that
// channel around it.
::testing::AssertionResult SamePlanes(const PlaneView& expected, const PlaneView& actual);

}  // namespace tavik::test
