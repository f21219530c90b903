/*
 * Compares two packed renders of one case and describes their differences in a single line of
 * text. CompareFrames settles size mismatches and identical bytes first, then walks the channels,
 * using ReadChannel to turn each differing one into text and a number that can be subtracted. It
 * counts the differences, keeps the largest distance and describes the first one by its place in
 * the frame.
 */
#include "windows/peer/FrameCompare.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace tavik::crosscheck {
namespace {

constexpr const char* CHANNEL_NAMES[4] = {"alpha", "red", "green", "blue"};

// The channel's value as text and as a position on a line where neighbouring values are one
// apart (the integer itself; for floats, the ordered bit pattern, so that the distance is ULPs).
struct Channel {
  std::string text;
  std::int64_t position;
};

Channel ReadChannel(const unsigned char* at, FrameDepth depth) {
  switch (depth) {
    case FrameDepth::BITS_8:
      return {std::to_string(*at), *at};
    case FrameDepth::BITS_16: {
      std::uint16_t value;
      std::memcpy(&value, at, sizeof value);
      return {std::to_string(value), value};
    }
    case FrameDepth::BITS_32:
      break;
  }
  float value;
  std::uint32_t bits;
  std::memcpy(&value, at, sizeof value);
  std::memcpy(&bits, at, sizeof bits);
  char text[64];
  // Nine significant digits identify every finite float, and the bit pattern also tells NaNs
  // apart.
  std::snprintf(text, sizeof text, "%.9g (0x%08x)", static_cast<double>(value), bits);
  const std::int64_t magnitude = bits & 0x7FFFFFFFu;
  // Negating the magnitude for a set sign bit puts floats in numeric order: 0x3F800000 and
  // 0x3F800001 are one apart. Both zeros land on 0, so they count as differing bytes with a
  // distance of 0.
  return {text, (bits & 0x80000000u) != 0 ? -magnitude : magnitude};
}

}  // namespace

FrameDifference CompareFrames(const FrameCase& frame, const std::vector<unsigned char>& expected,
                              const std::vector<unsigned char>& actual) {
  FrameDifference difference;
  // The loop below indexes both vectors by the expected size, so unequal sizes must return here.
  if (expected.size() != actual.size()) {
    difference.equal = false;
    difference.account = "size " + std::to_string(actual.size()) + " bytes, expected " +
                         std::to_string(expected.size());
    return difference;
  }
  // Equality is by bytes, so identical NaNs match.
  if (expected == actual) {
    return difference;
  }
  difference.equal = false;
  const std::size_t channel_size = BytesPerChannel(frame.depth);
  const std::size_t channels = expected.size() / channel_size;
  std::size_t differing = 0;
  std::int64_t largest = 0;
  std::string first;
  for (std::size_t c = 0; c < channels; ++c) {
    const std::size_t offset = c * channel_size;
    if (std::memcmp(&expected[offset], &actual[offset], channel_size) == 0) {
      continue;
    }
    const Channel want = ReadChannel(&expected[offset], frame.depth);
    const Channel got = ReadChannel(&actual[offset], frame.depth);
    const std::int64_t distance = std::llabs(want.position - got.position);
    largest = distance > largest ? distance : largest;
    if (differing++ == 0) {
      // Four channels make a pixel. In a frame 97 wide, channel 1170 belongs to pixel 292, which
      // is x 1, y 3, and 1170 % 4 = 2 names green.
      const std::size_t pixel = c / 4;
      first = "first at x " + std::to_string(pixel % static_cast<std::size_t>(frame.width)) +
              ", y " + std::to_string(pixel / static_cast<std::size_t>(frame.width)) + ", " +
              CHANNEL_NAMES[c % 4] + ": " + got.text + ", expected " + want.text;
    }
  }
  const char* unit = frame.depth == FrameDepth::BITS_32 ? " ulp" : "";
  difference.account = std::to_string(differing) + " of " + std::to_string(channels) +
                       " channel values differ, " + first + "; largest difference " +
                       std::to_string(largest) + unit;
  return difference;
}

}  // namespace tavik::crosscheck
