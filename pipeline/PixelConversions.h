// What one channel becomes in the work buffers and back, per pixel type.
//
// Integer depths keep their channel scale (0..255, 0..32768) as floats and come back rounded to
// nearest, halves upward: floor(v + 0.5) with the addition in single precision, of which the
// channel's low bits are stored. Every plane value is a mean of input values, so it lies within
// the channel's range; the guard against non-finite values only keeps the conversion defined.
// Float worlds pass through bit for bit.
#pragma once

#include <cmath>
#include <cstdint>

#include "TavikHostApi.h"
#include "blur/FloatPixelRows.h"

namespace tavik {

template <typename Channel>
Channel RoundToChannel(float v) {
  const float rounded = std::floor(v + 0.5f);
  constexpr float TWO_POW_63 = 9223372036854775808.0f;
  if (!(std::fabs(rounded) < TWO_POW_63)) return 0;
  return static_cast<Channel>(static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded)));
}

template <typename Pixel>
struct PixelConversion;

template <>
struct PixelConversion<PF_Pixel8> {
  static float ToPlane(A_u_char c) { return static_cast<float>(c); }
  static A_u_char FromPlane(float v) { return RoundToChannel<A_u_char>(v); }
  static std::uint8_t Opacity(A_u_char alpha) { return alpha != 0 ? 1 : 0; }
};

template <>
struct PixelConversion<PF_Pixel16> {
  static float ToPlane(A_u_short c) { return static_cast<float>(c); }
  static A_u_short FromPlane(float v) { return RoundToChannel<A_u_short>(v); }
  static std::uint8_t Opacity(A_u_short alpha) { return alpha != 0 ? 1 : 0; }
};

template <>
struct PixelConversion<PF_PixelFloat> {
  static float ToPlane(float c) { return c; }
  static float FromPlane(float v) { return v; }
  static std::uint8_t Opacity(float alpha) { return OpaqueAlpha(alpha) ? 1 : 0; }
};

}  // namespace tavik
