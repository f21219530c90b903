// Copy-in and write-back share their rows out over a team of threads; on odd sizes, padded and
// bottom-up worlds they give exactly what a plain per-pixel loop over the world's accessors gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "blur/FloatBits.h"
#include "inprocess_host/HostWorld.h"
#include "pipeline/PixelTransfer.h"

namespace tavik {
namespace {

using inprocess::HostWorld;
using inprocess::PixelDepth;
using inprocess::PixelValue;
using inprocess::RowOrder;

// One world layout to try, handed field by field to HostWorld's constructor by Filled and by the
// write-back test.
struct RowsCase {
  PixelDepth depth;
  A_long width;
  A_long height;
  A_long padding;
  RowOrder order;
};

// Each depth appears once top-down and once bottom-up, and mostly with odd extents, so the rows
// rarely divide evenly among threads. The 1 x 1 and 1 x 7 cases cover frames with a single column
// or fewer rows than a team may have threads.
const RowsCase CASES[] = {
    {PixelDepth::BITS_8, 1, 1, 0, RowOrder::TOP_DOWN},
    {PixelDepth::BITS_8, 257, 13, 3, RowOrder::BOTTOM_UP},
    {PixelDepth::BITS_16, 3, 251, 6, RowOrder::BOTTOM_UP},
    {PixelDepth::BITS_16, 131, 67, 0, RowOrder::TOP_DOWN},
    {PixelDepth::BITS_32, 97, 61, 12, RowOrder::BOTTOM_UP},
    {PixelDepth::BITS_32, 1, 7, 4, RowOrder::TOP_DOWN},
};

// A small generator, so that every case sees many different values.
struct Sequence {
  // The seed on entry, then the running state. Fixed seeds (7 and 11 below) make every run see the
  // same values, so a failure can be repeated.
  std::uint32_t state;
  std::uint32_t Next() {
    // Unsigned arithmetic wraps modulo 2^32, which this recurrence relies on.
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after very few steps, and callers take remainders by
    // small numbers such as 4, so the lowest eight are dropped.
    return state >> 8;
  }
};

// The largest integer channel value, used to bound the generated numbers. Both callers take a
// separate branch for the 32-bit depth, so its 1.0 bounds nothing.
double Top(PixelDepth depth) {
  return depth == PixelDepth::BITS_8 ? 255.0 : depth == PixelDepth::BITS_16 ? 32768.0 : 1.0;
}

// The sequence comes in by reference and keeps advancing, so each case continues where the last
// one stopped instead of repeating its values.
HostWorld Filled(const RowsCase& c, Sequence& values) {
  HostWorld world(c.depth, c.width, c.height, c.padding, c.order);
  const double top = Top(c.depth);
  for (A_long y = 0; y < c.height; ++y) {
    for (A_long x = 0; x < c.width; ++x) {
      auto channel = [&] {
        const std::uint32_t v = values.Next();
        // Float channels are multiples of 1/1024 from -1 up to just under 3, which single
        // precision holds exactly: a remainder of 1536 gives 0.5. Integer channels need the + 1 to
        // reach the top value itself, as 255 comes from v % 256.
        return c.depth == PixelDepth::BITS_32 ? double(float(v % 4096) / 1024.0f - 1.0f)
                                              : double(v % (std::uint32_t(top) + 1));
      };
      double alpha = channel();
      // Random alphas are seldom zero, so zeros are forced in. A fifth of the float pixels get
      // -0.0 or NaN, the two alphas that a careless opacity test would get wrong; about a quarter
      // of the remaining pixels, at any depth, get plain 0.
      if (c.depth == PixelDepth::BITS_32 && values.Next() % 5 == 0) {
        alpha = values.Next() % 2 == 0 ? -0.0 : std::numeric_limits<double>::quiet_NaN();
      } else if (values.Next() % 4 == 0) {
        alpha = 0.0;
      }
      // Braced initialisers are evaluated left to right, so red, green and blue draw from the
      // sequence in a fixed order on every compiler.
      world.Set(x, y, PixelValue{alpha, channel(), channel(), channel()});
    }
  }
  return world;
}

// Comparing with == would accept -0.0 for 0.0 and reject a NaN that was copied correctly;
// comparing bits does neither.
bool SameBits(float a, float b) { return BitsOf(a) == BitsOf(b); }

// The pixel type must match the world's depth, since it sets how the layer's bytes are read. The
// plane needs three floats per pixel and the mask one byte.
void CopyInAny(const HostWorld& input, float* plane, std::uint8_t* mask) {
  switch (input.Depth()) {
    case PixelDepth::BITS_8:
      return CopyIn<PF_Pixel8>(input.Layer(), plane, mask);
    case PixelDepth::BITS_16:
      return CopyIn<PF_Pixel16>(input.Layer(), plane, mask);
    case PixelDepth::BITS_32:
      return CopyIn<PF_PixelFloat>(input.Layer(), plane, mask);
  }
}

TEST(PixelTransferRows, CopyInMatchesAPlainPerPixelLoop) {
  Sequence values{7};
  for (const RowsCase& c : CASES) {
    SCOPED_TRACE(testing::Message() << int(c.depth) << " bits " << c.width << "x" << c.height);
    const HostWorld input = Filled(c, values);
    const std::size_t pixels = std::size_t(c.width) * std::size_t(c.height);
    std::vector<float> plane(3 * pixels, -1.0f);
    // The mask starts at 9, which is neither of the expected answers, so a row that no thread took
    // fails the check below. The plane's -1 does the same for the integer depths, whose channels
    // are never negative.
    std::vector<std::uint8_t> mask(pixels, 9);
    CopyInAny(input, plane.data(), mask.data());
    for (A_long y = 0; y < c.height; ++y) {
      for (A_long x = 0; x < c.width; ++x) {
        const PixelValue in = input.Get(x, y);
        // The plane is packed by width alone, whatever the world's padding or row order: at width
        // 257, pixel (2, 1) is number 259 and its red is plane[777].
        const std::size_t p = std::size_t(y) * std::size_t(c.width) + std::size_t(x);
        ASSERT_TRUE(SameBits(plane[3 * p], float(in.red))) << x << "," << y;
        ASSERT_TRUE(SameBits(plane[3 * p + 1], float(in.green))) << x << "," << y;
        ASSERT_TRUE(SameBits(plane[3 * p + 2], float(in.blue))) << x << "," << y;
        // NaN != 0.0 is true, so NaN needs its own test to count as transparent; -0.0 equals 0.0
        // and is already covered.
        ASSERT_EQ(mask[p], in.alpha != 0.0 && !std::isnan(in.alpha) ? 1 : 0) << x << "," << y;
      }
    }
  }
}

TEST(PixelTransferRows, WriteBackMatchesAPlainPerPixelLoop) {
  Sequence values{11};
  for (const RowsCase& c : CASES) {
    SCOPED_TRACE(testing::Message() << int(c.depth) << " bits " << c.width << "x" << c.height);
    // The output is a row and a column short of the plane and must get only its own pixels.
    const A_long out_width = c.width > 1 ? c.width - 1 : 1;
    // A single row or column cannot shrink further, so it stays at 1; 257 x 13 becomes 256 x 12.
    const A_long out_height = c.height > 1 ? c.height - 1 : 1;
    HostWorld output(c.depth, out_width, out_height, c.padding, c.order);
    for (A_long y = 0; y < out_height; ++y) {
      // Alpha 3 is a marker: write-back must leave it as it is, which is checked for each pixel
      // below.
      for (A_long x = 0; x < out_width; ++x) output.Set(x, y, PixelValue{3, 0, 0, 0});
    }
    const std::size_t pixels = std::size_t(c.width) * std::size_t(c.height);
    std::vector<float> plane(3 * pixels);
    const float top = float(Top(c.depth));
    for (float& v : plane) {
      // Halves, near-halves and whole values in range, so the rounding rule is exercised.
      const std::uint32_t r = values.Next();
      // Integer depths get quarters from 0 to the top value: for 8 bits, r % 1021 gives 0 to 1020,
      // so 0 to 255. Of those, 2.25 must become 2, while 2.5 and 2.75 become 3. Float values run
      // from -3 to about 9.6 and must not be rounded or clamped.
      v = c.depth == PixelDepth::BITS_32 ? float(r % 100000) / 7919.0f - 3.0f
                                         : float(r % (std::uint32_t(top) * 4 + 1)) / 4.0f;
    }
    switch (c.depth) {
      case PixelDepth::BITS_8:
        // The size passed is the plane's; the smaller output size travels in the layer itself.
        WriteBack<PF_Pixel8>(plane.data(), c.width, c.height, *output.Layer());
        break;
      case PixelDepth::BITS_16:
        WriteBack<PF_Pixel16>(plane.data(), c.width, c.height, *output.Layer());
        break;
      case PixelDepth::BITS_32:
        WriteBack<PF_PixelFloat>(plane.data(), c.width, c.height, *output.Layer());
        break;
    }
    EXPECT_TRUE(output.PaddingIntact());
    for (A_long y = 0; y < out_height; ++y) {
      for (A_long x = 0; x < out_width; ++x) {
        // Steps by the plane's width, not the output's. With a 257-wide plane, output pixel (0, 1)
        // comes from plane pixel 257, although the output is only 256 wide.
        const std::size_t p = std::size_t(y) * std::size_t(c.width) + std::size_t(x);
        const PixelValue out = output.Get(x, y);
        ASSERT_EQ(out.alpha, 3.0) << x << "," << y;
        const double channels[3] = {out.red, out.green, out.blue};
        for (int k = 0; k < 3; ++k) {
          const float v = plane[3 * p + std::size_t(k)];
          if (c.depth == PixelDepth::BITS_32) {
            ASSERT_TRUE(SameBits(float(channels[k]), v)) << x << "," << y;
          } else {
            // v + 0.5f is a float sum, so the expected value is rounded in single precision, just
            // as write-back must do it.
            ASSERT_EQ(channels[k], double(std::floor(v + 0.5f))) << x << "," << y << " " << v;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace tavik
