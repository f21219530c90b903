/*
 * Checks an output pixel by pixel against the input and against its own earlier state, clearing a
 * flag of the result wherever a pixel breaks it. Flags are never set back to true, so an output
 * without pixels keeps them all. The three worlds must share one depth, because the output's pixel
 * and channel sizes are used for every comparison.
 */
#include "fuzz/WorldComparison.h"

#include <cmath>
#include <cstring>

namespace tavik::fuzz {
namespace {

using inprocess::HostWorld;
using inprocess::PixelDepth;

const unsigned char* PixelBytes(const HostWorld& world, A_long x, A_long y) {
  return world.Row(y) + static_cast<std::size_t>(x) * inprocess::PixelSize(world.Depth());
}

bool Transparent(const HostWorld& world, A_long x, A_long y) {
  const PixelDepth depth = world.Depth();
  if (depth == PixelDepth::BITS_8) return world.At8(x, y).alpha == 0;
  if (depth == PixelDepth::BITS_16) return world.At16(x, y).alpha == 0;
  const float alpha = world.AtFloat(x, y).alpha;
  // The comparison with zero also accepts -0.0.
  return alpha == 0.0f || std::isnan(alpha);
}

}  // namespace

OutputState Compare(const HostWorld& input, const HostWorld& before, const HostWorld& output) {
  OutputState state;
  const std::size_t pixel = inprocess::PixelSize(output.Depth());
  const std::size_t channel = inprocess::ChannelSize(output.Depth());
  for (A_long y = 0; y < output.Height(); ++y) {
    for (A_long x = 0; x < output.Width(); ++x) {
      const unsigned char* now = PixelBytes(output, x, y);
      if (std::memcmp(now, PixelBytes(before, x, y), pixel) != 0) state.untouched = false;
      // With an input 4 wide and an output 6 wide, columns 4 and 5 have no source pixel and are
      // held against `before` alone.
      if (x >= input.Width() || y >= input.Height()) {
        if (std::memcmp(now, PixelBytes(before, x, y), pixel) != 0) {
          state.outside_kept = state.exact_copy = false;
        }
        continue;
      }
      const unsigned char* source = PixelBytes(input, x, y);
      if (std::memcmp(now, source, pixel) != 0) state.exact_copy = false;
      const bool alpha_kept = std::memcmp(now, source, channel) == 0;
      // Alpha is the first channel of a pixel, so the colour is the three after it.
      const bool colour_kept = std::memcmp(now + channel, source + channel, 3 * channel) == 0;
      if (!alpha_kept || (Transparent(input, x, y) && !colour_kept)) {
        if (state.keeps_masked) {
          state.first_mismatch = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
        state.keeps_masked = false;
      }
    }
  }
  return state;
}

}  // namespace tavik::fuzz
