// Copy-in and write-back at each depth: channel scale, the opacity rule, rounding halves upward
// in single precision, alpha left alone, rowbytes honoured, smaller outputs clipped.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "blur/FloatBits.h"
#include "inprocess_host/HostWorld.h"
#include "pipeline/PixelTransfer.h"
#include "support/Printers.h"

namespace tavik {
namespace {

using inprocess::HostWorld;
using inprocess::PixelDepth;
using inprocess::PixelValue;
using inprocess::RowOrder;

// Packed working storage: three floats per pixel in red, green, blue order, and one opacity byte
// per pixel.
struct Plane {
  // Parentheses make these element counts, with all elements starting at zero. The count is
  // widened before it is multiplied by 3.
  explicit Plane(std::int32_t pixels) : colour(3 * std::size_t(pixels)), mask(pixels) {}
  std::vector<float> colour;
  std::vector<std::uint8_t> mask;
};

// The plane must already have room for all of the world's pixels; nothing here resizes it.
void CopyInAny(const HostWorld& world, Plane& plane) {
  switch (world.Depth()) {
    case PixelDepth::BITS_8:
      return CopyIn<PF_Pixel8>(world.Layer(), plane.colour.data(), plane.mask.data());
    case PixelDepth::BITS_16:
      return CopyIn<PF_Pixel16>(world.Layer(), plane.colour.data(), plane.mask.data());
    case PixelDepth::BITS_32:
      return CopyIn<PF_PixelFloat>(world.Layer(), plane.colour.data(), plane.mask.data());
  }
}

// Width and height describe the plane, and the world may be smaller. The mask is not passed on, so
// opacity has no influence on what is written.
void WriteBackAny(const Plane& plane, std::int32_t width, std::int32_t height, HostWorld& world) {
  switch (world.Depth()) {
    case PixelDepth::BITS_8:
      return WriteBack<PF_Pixel8>(plane.colour.data(), width, height, *world.Layer());
    case PixelDepth::BITS_16:
      return WriteBack<PF_Pixel16>(plane.colour.data(), width, height, *world.Layer());
    case PixelDepth::BITS_32:
      return WriteBack<PF_PixelFloat>(plane.colour.data(), width, height, *world.Layer());
  }
}

TEST(CopyInTest, IntegerChannelsKeepTheirScaleAndAlphaDecidesOpacity) {
  HostWorld eight(PixelDepth::BITS_8, 2, 1);
  // The fields run alpha, red, green, blue. This pixel is transparent yet its colour must still
  // arrive in the plane; the next has alpha 1, the smallest value that counts as opaque.
  eight.At8(0, 0) = PF_Pixel8{0, 200, 10, 3};
  eight.At8(1, 0) = PF_Pixel8{1, 255, 0, 128};
  Plane plane8(2);
  CopyInAny(eight, plane8);
  EXPECT_EQ(plane8.colour, (std::vector<float>{200, 10, 3, 255, 0, 128}));
  EXPECT_EQ(plane8.mask, (std::vector<std::uint8_t>{0, 1}));

  HostWorld sixteen(PixelDepth::BITS_16, 2, 1);
  // Full 16-bit white must stay 32768 in the plane rather than be scaled to 1 or to 255.
  sixteen.At16(0, 0) = PF_Pixel16{32768, 32768, 1, 0};
  sixteen.At16(1, 0) = PF_Pixel16{0, 7, 8, 9};
  Plane plane16(2);
  CopyInAny(sixteen, plane16);
  EXPECT_EQ(plane16.colour, (std::vector<float>{32768, 1, 0, 7, 8, 9}));
  EXPECT_EQ(plane16.mask, (std::vector<std::uint8_t>{1, 0}));
}

TEST(CopyInTest, FloatOpacityAndColourBitForBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float alpha;
    std::uint8_t mask;
  };
  // Only zero of either sign and NaN are transparent. Negative alpha counts as opaque, and so does
  // 1e-38, which is below the smallest normal float and would be lost if tiny values were flushed
  // to zero.
  const Case cases[] = {{0.0f, 0},    {-0.0f, 0},  {nan, 0},
                        {-0.001f, 1}, {1e-38f, 1}, {std::numeric_limits<float>::infinity(), 1}};
  HostWorld world(PixelDepth::BITS_32, 6, 1);
  for (int x = 0; x < 6; ++x) {
    world.AtFloat(x, 0) = PF_PixelFloat{cases[x].alpha, 0.3f, -2.5f, 1e30f};
  }
  Plane plane(6);
  CopyInAny(world, plane);
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(plane.mask[x], cases[x].mask) << "alpha " << cases[x].alpha;
    // Colour is checked for all six pixels, including the three transparent ones: the mask records
    // opacity but does not blank the colour.
    EXPECT_EQ(BitsOf(plane.colour[3 * x]), BitsOf(0.3f));
    EXPECT_EQ(BitsOf(plane.colour[3 * x + 1]), BitsOf(-2.5f));
    EXPECT_EQ(BitsOf(plane.colour[3 * x + 2]), BitsOf(1e30f));
  }
}

TEST(WriteBackTest, IntegerDepthsRoundHalvesUpInSinglePrecision) {
  struct Case {
    PixelDepth depth;
    float value;
    double stored;
  };
  // The stored value is the floor of value + 0.5, cut to the channel's width. 127.49 becomes
  // 127.99 and then 127; 254.5 becomes 255. Nothing is clamped: 256.2 becomes 256, whose low 8
  // bits are 0.
  const Case cases[] = {
      {PixelDepth::BITS_8, 127.5f, 128},
      {PixelDepth::BITS_8, 127.49f, 127},
      {PixelDepth::BITS_8, 200.0f, 200},
      {PixelDepth::BITS_8, 254.5f, 255},
      // 0.5 - 2^-25 plus 0.5 rounds to 1 in single precision (it would stay below 1 in double).
      {PixelDepth::BITS_8, 0.49999997f, 1},
      {PixelDepth::BITS_8, 256.2f, 0},  // low 8 bits
      {PixelDepth::BITS_16, 32767.6f, 32768},
      {PixelDepth::BITS_16, 0.5f, 1},
      {PixelDepth::BITS_16, 65536.0f, 0},  // low 16 bits
  };
  for (const Case& c : cases) {
    HostWorld world(c.depth, 1, 1);
    Plane plane(1);
    // The same value goes into all three channels, so a rule applied to only one or two of them
    // would fail.
    plane.colour = {c.value, c.value, c.value};
    WriteBackAny(plane, 1, 1, world);
    const PixelValue written = world.Get(0, 0);
    EXPECT_EQ(written.red, c.stored) << c.value;
    EXPECT_EQ(written.green, c.stored) << c.value;
    EXPECT_EQ(written.blue, c.stored) << c.value;
  }
}

TEST(WriteBackTest, FloatValuesAreStoredBitForBit) {
  HostWorld world(PixelDepth::BITS_32, 1, 1);
  Plane plane(1);
  // Adding and subtracting a rounding term would lose both the sign of -0.0 and the smallest
  // subnormal, so these values show that the float depth skips rounding altogether.
  plane.colour = {0.3f, -0.0f, std::numeric_limits<float>::denorm_min()};
  WriteBackAny(plane, 1, 1, world);
  EXPECT_EQ(BitsOf(world.AtFloat(0, 0).red), BitsOf(0.3f));
  EXPECT_EQ(BitsOf(world.AtFloat(0, 0).green), BitsOf(-0.0f));
  EXPECT_EQ(BitsOf(world.AtFloat(0, 0).blue), BitsOf(std::numeric_limits<float>::denorm_min()));
}

// A 3 x 2 frame through copy-in and write-back into worlds of every layout: alpha is never
// written, padding is never touched, and a smaller output receives only its own pixels.
class TransferLayoutTest : public ::testing::TestWithParam<PixelDepth> {};

// Runs for each depth with both row orders, with and without padding.
TEST_P(TransferLayoutTest, RoundTripHonoursRowbytesAndLeavesAlpha) {
  const PixelDepth depth = GetParam();
  for (const RowOrder order : {RowOrder::TOP_DOWN, RowOrder::BOTTOM_UP}) {
    for (const A_long padding : {0, 8}) {
      HostWorld input(depth, 3, 2, padding, order);
      HostWorld output(depth, 3, 2, padding, order);
      for (A_long y = 0; y < 2; ++y) {
        for (A_long x = 0; x < 3; ++x) {
          // Red is 10y + x, different for each of the six pixels, so swapped rows, mirrored
          // columns or a wrong row step show up. The input alphas differ from the output's 99, so
          // a copied alpha shows too.
          input.Set(x, y, PixelValue{double(x), double(10 * y + x), double(20 + x), double(y)});
          output.Set(x, y, PixelValue{99, 0, 0, 0});
        }
      }
      Plane plane(6);
      CopyInAny(input, plane);
      // Pixel (1, 1) of a 3-wide frame is number 1 * 3 + 1 = 4. Checking the plane itself matters
      // because copy-in and write-back could share the same addressing mistake and still
      // round-trip correctly.
      EXPECT_EQ(plane.colour[3 * 4], 11.0f) << "pixel (1, 1) red";
      WriteBackAny(plane, 3, 2, output);
      for (A_long y = 0; y < 2; ++y) {
        for (A_long x = 0; x < 3; ++x) {
          const PixelValue in = input.Get(x, y);
          const PixelValue out = output.Get(x, y);
          EXPECT_EQ(out.alpha, 99) << x << "," << y;
          EXPECT_EQ(out.red, in.red);
          EXPECT_EQ(out.green, in.green);
          EXPECT_EQ(out.blue, in.blue);
        }
      }
      EXPECT_TRUE(output.PaddingIntact());
    }
  }
}

TEST_P(TransferLayoutTest, SmallerOutputGetsOnlyItsOwnPixels) {
  const PixelDepth depth = GetParam();
  HostWorld output(depth, 2, 1, 4);
  Plane plane(3 * 2);
  // The plane holds 1 to 18, so a value tells where it came from.
  for (std::size_t i = 0; i < plane.colour.size(); ++i) plane.colour[i] = float(i + 1);
  WriteBackAny(plane, 3, 2, output);
  EXPECT_TRUE(output.PaddingIntact());
  const PixelValue second = output.Get(1, 0);
  // Output pixel (1, 0) takes plane pixel 1, which starts at index 3 and holds 4, 5 and 6.
  EXPECT_EQ(second.red, 4);
  EXPECT_EQ(second.blue, 6);
  // No alpha was set in this test, so the new world's 0 must still be there.
  EXPECT_EQ(second.alpha, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, TransferLayoutTest,
                         ::testing::Values(PixelDepth::BITS_8, PixelDepth::BITS_16,
                                           PixelDepth::BITS_32));

}  // namespace
}  // namespace tavik
