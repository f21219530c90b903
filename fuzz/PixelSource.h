// Pixels for the fuzz frames: a small deterministic stream of values, so a few input bytes
// describe a whole frame, with special floats and any bit pattern now and then.
#pragma once

#include <cstdint>
#include <limits>

#include "blur/FloatBits.h"
#include "inprocess_host/HostWorld.h"

namespace tavik::fuzz {

// A small deterministic stream of pixel values, so a few input bytes describe a whole frame.
class PixelSource {
 public:
  PixelSource(std::uint32_t seed, std::uint8_t style) : state_(seed | 1u), style_(style) {}

  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

  // Alpha: opaque, transparent or anything, in a mix the style byte sets.
  bool Transparent() { return Next() % 4 < (style_ & 3u); }

  float FloatChannel() {
    static const float specials[] = {FLOAT_NAN,
                                     -FLOAT_NAN,
                                     INF,
                                     -INF,
                                     -0.0f,
                                     0.0f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::denorm_min(),
                                     1.0f,
                                     0.5f};
    const std::uint32_t r = Next();
    if ((style_ & 4u) != 0 && r % 5 == 0) return specials[(r / 5) % 10];
    if ((style_ & 8u) != 0 && r % 7 == 0) return FloatFromBits(Next());
    return static_cast<float>(r % 4001) / 1000.0f - 1.0f;
  }

  float FloatAlpha() {
    static const float alphas[] = {0.0f, -0.0f, FLOAT_NAN, 1.0f, -0.001f, INF, 0.25f};
    return Transparent() ? alphas[Next() % 3] : alphas[3 + Next() % 4];
  }

 private:
  static constexpr float FLOAT_NAN = std::numeric_limits<float>::quiet_NaN();
  static constexpr float INF = std::numeric_limits<float>::infinity();

  std::uint32_t state_;
  std::uint8_t style_;
};

// Every pixel of the world from the stream, in the world's depth.
void FillWorld(inprocess::HostWorld& world, PixelSource& source);

}  // namespace tavik::fuzz
