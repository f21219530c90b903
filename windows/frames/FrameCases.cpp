/*
 * Supplies the table of frame cases and computes each case's input pixels from nothing but its
 * fields and the pixel position. InputPixels walks the frame row by row, asks Transparent whether
 * the pixel has to be see-through, and draws alpha and colours from separate Hash channels.
 * FloatAlpha and FloatChannel turn hashes into float values, while the integer depths reduce them
 * by remainder. There is no random state, so repeated calls give the same bytes, and changing a
 * constant here changes the input of every case that uses it.
 */
#include "windows/frames/FrameCases.h"

#include <cstring>
#include <limits>

namespace tavik::crosscheck {
namespace {

// Builds a 16.16 fixed-point value from whole units and sixteenths, one sixteenth being 65536 / 16
// = 4096. Fixed(37, 8) is 2424832 + 32768 = 2457600, which stands for 37.5.
constexpr std::int32_t Fixed(std::int32_t whole, std::int32_t sixteenths = 0) {
  return whole * 65536 + sixteenths * 4096;
}

// Mixes position and channel in unsigned 32-bit arithmetic, where overflow wraps by definition, so
// the result is the same on every platform. The channel number keeps the streams apart: 0 to 3
// feed alpha, red, green and blue, and 9 feeds the scattered transparency.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t channel) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ channel * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

bool Transparent(const FrameCase& frame, std::int32_t x, std::int32_t y) {
  const bool diagonal = (x + 2 * y) % 23 == 0;
  // Integer division sets the hole's bounds, the upper ones exclusive. A 97 x 61 frame gets x 32
  // to 47 and y 15 to 29; a 5 x 3 frame still gets the single pixel (1, 0).
  const bool hole =
      x >= frame.width / 3 && x < frame.width / 2 && y >= frame.height / 4 && y < frame.height / 2;
  const bool scattered =
      Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 9) % 29 == 0;
  return diagonal || hole || scattered;
}

// HDR-ish float colour in [-0.25, 1.25), exact: the integer fits the mantissa and the scale is a
// power of two.
float FloatChannel(std::uint32_t h) {
  // Only the low 24 bits of the hash count: 0 gives -0.25, and 0x800000 gives 0.5 * 1.5 - 0.25 =
  // 0.5.
  return static_cast<float>(h & 0xFFFFFFu) * (1.0f / 16777216.0f) * 1.5f - 0.25f;
}

// Float alpha: mostly ordinary coverage, plus the values whose opacity has to be decided exactly
// (negative zero and NaN are transparent; negative and tiny values are opaque).
float FloatAlpha(std::uint32_t h, bool transparent) {
  if (transparent) {
    return h % 3 == 0 ? -0.0f : h % 3 == 1 ? 0.0f : std::numeric_limits<float>::quiet_NaN();
  }
  // Three of the eleven remainders give the special opaque values. The others give 1/1024 to
  // 1000/1024, which a float holds exactly and which are never zero.
  switch (h % 11) {
    case 0:
      return -0.5f;
    case 1:
      return std::numeric_limits<float>::denorm_min();
    case 2:
      return 2.0f;
    default:
      return static_cast<float>(h % 1000u + 1u) * (1.0f / 1024.0f);
  }
}

}  // namespace

const std::vector<FrameCase>& FrameCases() {
  // The table is built once, on the first call, and the returned reference stays valid until the
  // program's static objects are destroyed.
  static const std::vector<FrameCase> cases = [] {
    std::vector<FrameCase> all;
    const RenderCommand smart = RenderCommand::SMART;
    const RenderCommand classic = RenderCommand::CLASSIC;
    for (FrameDepth depth : {FrameDepth::BITS_8, FrameDepth::BITS_16, FrameDepth::BITS_32}) {
      const std::string bits = std::to_string(static_cast<int>(depth));
      // The initialisers are positional and must follow the field order of FrameCase. Neighbours
      // such as width, height and row_padding, or smoothness, repeat and bias, share a type, so a
      // swap would still compile. The depth suffix keeps the names, and with them the result
      // files, distinct.
      all.push_back({"smart_current_" + bits,
                     depth,
                     smart,
                     97,
                     61,
                     0,
                     RowOrder::TOP_DOWN,
                     {1, 1},
                     7.5,
                     Fixed(100),
                     3,
                     1,
                     false});
      // The padding is one whole pixel, 4, 8 or 16 bytes by depth, and it meets the bottom-up
      // order here, so the row stride differs from the packed row size in both sign and length.
      all.push_back({"smart_current_horizontal_half_" + bits,
                     depth,
                     smart,
                     131,
                     40,
                     static_cast<std::int32_t>(BytesPerChannel(depth)) * 4,
                     RowOrder::BOTTOM_UP,
                     {1, 2},
                     23.0,
                     Fixed(100),
                     2,
                     2,
                     false});
      all.push_back({"smart_legacy_" + bits,
                     depth,
                     smart,
                     88,
                     53,
                     0,
                     RowOrder::TOP_DOWN,
                     {1, 1},
                     6.0,
                     Fixed(37, 8),
                     3,
                     1,
                     true});
      all.push_back({"smart_legacy_horizontal_" + bits,
                     depth,
                     smart,
                     45,
                     70,
                     0,
                     RowOrder::TOP_DOWN,
                     {1, 1},
                     11.25,
                     Fixed(100),
                     2,
                     2,
                     true});
      // The amount of 4.0 is larger than the frame's height of 3.
      all.push_back({"smart_tiny_" + bits,
                     depth,
                     smart,
                     5,
                     3,
                     0,
                     RowOrder::TOP_DOWN,
                     {1, 1},
                     4.0,
                     Fixed(50),
                     2,
                     1,
                     false});
    }
    // Float is left out because the classic command has no float worlds.
    for (FrameDepth depth : {FrameDepth::BITS_8, FrameDepth::BITS_16}) {
      const std::string bits = std::to_string(static_cast<int>(depth));
      all.push_back({"classic_current_" + bits,
                     depth,
                     classic,
                     97,
                     61,
                     0,
                     RowOrder::TOP_DOWN,
                     {1, 1},
                     9.0,
                     Fixed(100),
                     2,
                     2,
                     false});
      all.push_back({"classic_legacy_checked_" + bits,
                     depth,
                     classic,
                     64,
                     48,
                     0,
                     RowOrder::TOP_DOWN,
                     {1, 1},
                     5.5,
                     Fixed(60),
                     3,
                     1,
                     true});
    }
    return all;
  }();
  return cases;
}

// The enumerators' values are bit counts, so BITS_16 gives 16 / 8 = 2. A new depth has to keep to
// that.
std::size_t BytesPerChannel(FrameDepth depth) { return static_cast<std::size_t>(depth) / 8; }

std::vector<unsigned char> InputPixels(const FrameCase& frame) {
  const std::size_t channel_bytes = BytesPerChannel(frame.depth);
  // The factors are widened to std::size_t before they are multiplied. A 97 x 61 frame at 16 bits
  // takes 4 * 2 * 97 * 61 = 47336 bytes.
  std::vector<unsigned char> pixels(4 * channel_bytes * static_cast<std::size_t>(frame.width) *
                                    static_cast<std::size_t>(frame.height));
  unsigned char* next = pixels.data();
  // Channel values in the pixel's order (alpha, red, green, blue), stored as the host stores them.
  const auto put = [&next](auto... channels) {
    // The braced list compiles only when all channels have one type, which is why each call casts
    // its values alike. That type's size also sets how far next advances, so it must match
    // channel_bytes or the writes would leave the buffer's layout.
    for (const auto value : {channels...}) {
      std::memcpy(next, &value, sizeof value);
      next += sizeof value;
    }
  };
  for (std::int32_t y = 0; y < frame.height; ++y) {
    for (std::int32_t x = 0; x < frame.width; ++x) {
      const auto ux = static_cast<std::uint32_t>(x);
      const auto uy = static_cast<std::uint32_t>(y);
      const bool transparent = Transparent(frame, x, y);
      const std::uint32_t ha = Hash(ux, uy, 0);
      const std::uint32_t hr = Hash(ux, uy, 1);
      const std::uint32_t hg = Hash(ux, uy, 2);
      const std::uint32_t hb = Hash(ux, uy, 3);
      switch (frame.depth) {
        case FrameDepth::BITS_8:
          // Adding 1 after the remainder keeps an opaque pixel's alpha in 1 to 255, so zero alpha
          // occurs only where Transparent asked for it.
          put(static_cast<std::uint8_t>(transparent ? 0u : 1u + ha % 255u),
              static_cast<std::uint8_t>(hr), static_cast<std::uint8_t>(hg),
              static_cast<std::uint8_t>(hb));
          break;
        case FrameDepth::BITS_16:
          // Full scale is 32768, not 65535: opaque alpha runs from 1 to 32768, and the remainder
          // by 32769 lets colours reach both 0 and 32768.
          put(static_cast<std::uint16_t>(transparent ? 0u : 1u + ha % 32768u),
              static_cast<std::uint16_t>(hr % 32769u), static_cast<std::uint16_t>(hg % 32769u),
              static_cast<std::uint16_t>(hb % 32769u));
          break;
        case FrameDepth::BITS_32:
          put(FloatAlpha(ha, transparent), FloatChannel(hr), FloatChannel(hg), FloatChannel(hb));
          break;
      }
    }
  }
  return pixels;
}

}  // namespace tavik::crosscheck
