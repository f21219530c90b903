#include "support/WorldCompare.h"

#include <cstddef>
#include <vector>

#include "support/FloatCompare.h"
#include "support/Printers.h"

namespace tavik::test {
namespace {

using inprocess::HostWorld;
using inprocess::PixelValue;

// The world's channels as floats, alpha, red, green, blue per pixel: every depth's values fit a
// float exactly (integers below 2^16, or floats already).
std::vector<float> Channels(const HostWorld& world) {
  std::vector<float> channels;
  channels.reserve(static_cast<std::size_t>(world.Width()) *
                   static_cast<std::size_t>(world.Height()) * 4);
  for (A_long y = 0; y < world.Height(); ++y) {
    for (A_long x = 0; x < world.Width(); ++x) {
      const PixelValue p = world.Get(x, y);
      for (double channel : {p.alpha, p.red, p.green, p.blue}) {
        channels.push_back(static_cast<float>(channel));
      }
    }
  }
  return channels;
}

}  // namespace

::testing::AssertionResult SamePixels(const HostWorld& expected, const HostWorld& actual) {
  if (expected.SamePixels(actual)) return ::testing::AssertionSuccess();
  if (expected.Shape().depth != actual.Shape().depth) {
    return ::testing::AssertionFailure()
           << "depths differ: expected " << ::testing::PrintToString(expected.Shape().depth)
           << ", got " << ::testing::PrintToString(actual.Shape().depth);
  }
  const std::vector<float> e = Channels(expected);
  const std::vector<float> a = Channels(actual);
  ::testing::AssertionResult planes = SamePlanes({e.data(), expected.Width(), expected.Height(), 4},
                                                 {a.data(), actual.Width(), actual.Height(), 4});
  if (!planes) return planes << "(channels 0..3 are alpha, red, green, blue)";
  // Equal as floats yet different bytes: a float world's NaN payload, which Get does not keep.
  return ::testing::AssertionFailure() << "the worlds' bytes differ where their values agree";
}

}  // namespace tavik::test
