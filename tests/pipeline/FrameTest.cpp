// Whole frames through smart render: results checked by hand on tiny frames, and the properties
// every frame keeps whatever its depth, layout, mode and downsample factor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "ModuleFixture.h"

namespace tavik {
namespace {

using inprocess::RowOrder;

bool Diagonal(A_long x, A_long y) { return (x + 2 * y) % 5 == 0; }

class FrameTest : public ModuleTest {};

// Red along a 4 x 1 row: 0, 100, a transparent 50, 200. With amount 1 the one side tap is
// exp(-4.5) ~= 0.011109 in both modes: pixel 0 becomes 100 * 0.011109 / 1.011109 ~= 1.099,
// pixel 1 stops at the transparent pixel and becomes 100 / 1.011109 ~= 98.90, pixel 3 has no
// opaque neighbour and keeps 200. The column pass over one row changes nothing.
TEST_F(FrameTest, HandCheckedRow) {
  for (const A_long legacy : {0, 1}) {
    HostWorld input(PixelDepth::BITS_8, 4, 1);
    const double reds[] = {0, 100, 50, 200};
    for (A_long x = 0; x < 4; ++x) input.Set(x, 0, PixelValue{x == 2 ? 0.0 : 255.0, reds[x], 7, 0});
    SetParams(Params{1.0, 100 << 16, 1, 1, legacy});
    const HostWorld output = SmartBlur(input);
    const double expected[] = {1, 99, 50, 200};
    for (A_long x = 0; x < 4; ++x) {
      EXPECT_EQ(output.Get(x, 0).red, expected[x]) << "legacy " << legacy << " x " << x;
      EXPECT_EQ(output.Get(x, 0).green, 7) << "legacy " << legacy << " x " << x;
      EXPECT_EQ(output.Get(x, 0).alpha, input.Get(x, 0).alpha);
    }
  }
}

// In a float frame of one colour the legacy mode gives the colour back bit for bit.
TEST_F(FrameTest, LegacyUniformFloatFrameComesBackBitForBit) {
  HostWorld input(PixelDepth::BITS_32, 6, 5);
  for (A_long y = 0; y < 5; ++y) {
    for (A_long x = 0; x < 6; ++x) input.AtFloat(x, y) = PF_PixelFloat{1.0f, 0.3f, 0.7f, 1e-3f};
  }
  SetParams(Params{3.0, 100 << 16, 3, 2, 1});
  const HostWorld output = SmartBlur(input);
  EXPECT_TRUE(SamePixels(input, output));
}

// Whatever the depth and mode: alpha is the input's everywhere and transparent pixels keep
// their colour exactly.
TEST_F(FrameTest, AlphaAndTransparentColourSurviveAtEveryDepth) {
  for (const PixelDepth depth : {PixelDepth::BITS_8, PixelDepth::BITS_16, PixelDepth::BITS_32}) {
    for (const A_long legacy : {0, 1}) {
      HostWorld input = PatternWorld(depth, 13, 9, Diagonal);
      SetParams(Params{4.0, 60 << 16, 3, 1, legacy});
      const HostWorld output = SmartBlur(input);
      bool blurred = false;
      for (A_long y = 0; y < 9; ++y) {
        for (A_long x = 0; x < 13; ++x) {
          const PixelValue in = input.Get(x, y);
          const PixelValue out = output.Get(x, y);
          ASSERT_EQ(out.alpha, in.alpha) << int(depth) << " " << x << "," << y;
          if (Diagonal(x, y)) {
            ASSERT_EQ(out.red, in.red) << int(depth) << " " << x << "," << y;
            ASSERT_EQ(out.green, in.green);
            ASSERT_EQ(out.blue, in.blue);
          }
          blurred = blurred || out.red != in.red;
        }
      }
      EXPECT_TRUE(blurred) << "depth " << int(depth) << " legacy " << legacy;
    }
  }
}

// The same channel values at 8, 16 and 32 bits go through identical repetitions: the integer
// depths store the same rounded values, and the float result rounds to them.
TEST_F(FrameTest, DepthsWithTheSameValuesGiveTheSameResult) {
  for (const A_long legacy : {0, 1}) {
    SetParams(Params{3.5, 100 << 16, 2, 2, legacy});
    HostWorld in8 = PatternWorld(PixelDepth::BITS_8, 11, 7, Diagonal);
    HostWorld in16 = PatternWorld(PixelDepth::BITS_16, 11, 7, Diagonal);
    HostWorld in32 = PatternWorld(PixelDepth::BITS_32, 11, 7, Diagonal);
    const HostWorld out8 = SmartBlur(in8);
    const HostWorld out16 = SmartBlur(in16);
    const HostWorld out32 = SmartBlur(in32);
    for (A_long y = 0; y < 7; ++y) {
      for (A_long x = 0; x < 11; ++x) {
        const PF_Pixel8& a = out8.At8(x, y);
        const PF_Pixel16& b = out16.At16(x, y);
        const PF_PixelFloat& c = out32.AtFloat(x, y);
        ASSERT_EQ(a.red, b.red) << x << "," << y;
        ASSERT_EQ(a.green, b.green) << x << "," << y;
        ASSERT_EQ(a.blue, b.blue) << x << "," << y;
        ASSERT_EQ(std::floor(c.red + 0.5f), float(b.red)) << x << "," << y;
        ASSERT_EQ(std::floor(c.green + 0.5f), float(b.green)) << x << "," << y;
        ASSERT_EQ(std::floor(c.blue + 0.5f), float(b.blue)) << x << "," << y;
      }
    }
  }
}

TEST_F(FrameTest, AmountZeroIsAnExactCopyWithoutBuffers) {
  HostWorld input(PixelDepth::BITS_32, 5, 4);
  const float odd[] = {std::numeric_limits<float>::quiet_NaN(), -0.0f, -3.5f, 1e30f};
  for (A_long y = 0; y < 4; ++y) {
    for (A_long x = 0; x < 5; ++x) {
      input.AtFloat(x, y) = PF_PixelFloat{x == 2 ? 0.0f : 1.0f, odd[(x + y) % 4],
                                          0.25f * static_cast<float>(x), 2.0f};
    }
  }
  SetParams(Params{0.0, 100 << 16, 3, 1, 0});
  const HostWorld output = SmartBlur(input);
  EXPECT_TRUE(SamePixels(input, output));
  EXPECT_EQ(host_.HostLedger().CountOf("host_new_handle"), 0u);
}

// Amount 2 at a quarter of the width: the current mode's first radius is 0 and the legacy
// window is the pixel itself, so the colour comes back unchanged through the buffers (a float
// frame too, whose first row pass would otherwise take the input itself: none runs).
TEST_F(FrameTest, AmountBelowOnePixelAfterDownsamplingBlursNothing) {
  for (const PixelDepth depth : {PixelDepth::BITS_8, PixelDepth::BITS_16, PixelDepth::BITS_32}) {
    for (const A_long legacy : {0, 1}) {
      HostWorld input = PatternWorld(depth, 9, 8, Diagonal);
      SetParams(Params{2.0, 100 << 16, 3, 1, legacy});
      FrameSetup frame;
      frame.downsample_x = PF_RationalScale{1, 4};
      const HostWorld output = SmartBlur(input, &frame);
      EXPECT_TRUE(SamePixels(input, output)) << "depth " << int(depth) << " legacy " << legacy;
      EXPECT_EQ(host_.HostLedger().CountOf("host_new_handle"), 4u);
      // The taps are a single float.
      EXPECT_EQ(host_.HostLedger().CallsNamed("host_new_handle").at(2).Arguments(), "size=4");
    }
  }
}

TEST_F(FrameTest, OnlyTheHorizontalDownsampleScalesTheAmount) {
  HostWorld input = PatternWorld(PixelDepth::BITS_8, 12, 10, Diagonal);
  SetParams(Params{5.0, 100 << 16, 2, 1, 0});
  const HostWorld full = SmartBlur(input);
  SetParams(Params{10.0, 100 << 16, 2, 1, 0});
  FrameSetup frame;
  frame.downsample_x = PF_RationalScale{1, 2};
  frame.downsample_y = PF_RationalScale{1, 4};
  const HostWorld half = SmartBlur(input, &frame);
  EXPECT_TRUE(SamePixels(full, half));
}

// A zero denominator gives no radius: the frame keeps the host's copy instead of blurring with an
// undefined radius.
TEST_F(FrameTest, ZeroDownsampleDenominatorLeavesTheCopy) {
  for (const A_long legacy : {0, 1}) {
    HostWorld input = PatternWorld(PixelDepth::BITS_8, 6, 6, Diagonal);
    SetParams(Params{5.0, 100 << 16, 2, 1, legacy});
    FrameSetup frame;
    frame.downsample_x = PF_RationalScale{1, 0};
    const HostWorld output = SmartBlur(input, &frame);
    EXPECT_TRUE(SamePixels(input, output)) << "legacy " << legacy;
  }
}

TEST_F(FrameTest, BiasDirectionMattersWhereTransparencyCutsLines) {
  for (const A_long legacy : {0, 1}) {
    HostWorld cut = PatternWorld(PixelDepth::BITS_16, 10, 10, Diagonal);
    SetParams(Params{4.0, 100 << 16, 2, 1, legacy});
    const HostWorld vertical = SmartBlur(cut);
    SetParams(Params{4.0, 100 << 16, 2, 2, legacy});
    const HostWorld horizontal = SmartBlur(cut);
    EXPECT_FALSE(vertical.SamePixels(horizontal)) << "legacy " << legacy;

    // Without transparent pixels the two orders agree up to rounding.
    HostWorld open = PatternWorld(PixelDepth::BITS_16, 10, 10);
    const HostWorld open_horizontal = SmartBlur(open);
    SetParams(Params{4.0, 100 << 16, 2, 1, legacy});
    const HostWorld open_vertical = SmartBlur(open);
    for (A_long y = 0; y < 10; ++y) {
      for (A_long x = 0; x < 10; ++x) {
        EXPECT_LE(std::abs(open_vertical.Get(x, y).red - open_horizontal.Get(x, y).red), 1.0);
      }
    }
  }
}

TEST_F(FrameTest, OtherBiasOrNoRepeatWritesTheColourBackUnblurred) {
  for (const Params& p : {Params{5.0, 100 << 16, 2, 3, 0}, Params{5.0, 100 << 16, 0, 1, 0},
                          Params{5.0, 100 << 16, 2, 0, 1}, Params{5.0, 100 << 16, 0, 2, 1}}) {
    HostWorld input = PatternWorld(PixelDepth::BITS_8, 8, 8, Diagonal);
    SetParams(p);
    const HostWorld output = SmartBlur(input);
    EXPECT_TRUE(SamePixels(input, output)) << "bias " << p.bias << " repeat " << p.repeat;
    EXPECT_EQ(host_.HostLedger().CountOf("host_new_handle"), 4u);
  }
}

// Rowbytes with padding, and bottom-up worlds with negative rowbytes, give the same pixels as a
// tightly packed top-down world; padding is never written.
TEST_F(FrameTest, RowLayoutDoesNotChangeTheResult) {
  SetParams(Params{3.0, 100 << 16, 2, 1, 0});
  for (const PixelDepth depth : {PixelDepth::BITS_8, PixelDepth::BITS_16, PixelDepth::BITS_32}) {
    HostWorld packed = PatternWorld(depth, 9, 7, Diagonal);
    const HostWorld expected = SmartBlur(packed);
    for (const RowOrder order : {RowOrder::TOP_DOWN, RowOrder::BOTTOM_UP}) {
      HostWorld laid_out = PatternWorld(depth, 9, 7, Diagonal, 16, order);
      const HostWorld output = SmartBlur(laid_out);
      for (A_long y = 0; y < 7; ++y) {
        for (A_long x = 0; x < 9; ++x) {
          ASSERT_EQ(std::memcmp(expected.Row(y), output.Row(y), 9 * inprocess::PixelSize(depth)), 0)
              << "depth " << int(depth) << " row " << y;
        }
      }
      EXPECT_TRUE(output.PaddingIntact());
    }
  }
}

// An output world of another size than the input receives the full result where it has the
// input's pixels and keeps its own elsewhere. A float output that holds the whole image takes the
// last pass's results directly; a smaller one gets them through plane A.
TEST_F(FrameTest, OutputOfAnotherSizeGetsTheResultWhereItOverlaps) {
  struct Case {
    PixelDepth depth;
    A_long width;
    A_long height;
  };
  const Case cases[] = {{PixelDepth::BITS_8, 5, 4},
                        {PixelDepth::BITS_32, 5, 4},
                        {PixelDepth::BITS_32, 9, 4},
                        {PixelDepth::BITS_8, 12, 10},
                        {PixelDepth::BITS_32, 12, 10}};
  for (const Case& c : cases) {
    HostWorld input = PatternWorld(c.depth, 9, 7, Diagonal);
    const HostWorld full = SmartBlur(input);
    HostWorld output(c.depth, c.width, c.height, 8);
    const PixelValue untouched{1, 2, 3, 4};
    for (A_long y = 0; y < c.height; ++y) {
      for (A_long x = 0; x < c.width; ++x) output.Set(x, y, untouched);
    }
    ASSERT_EQ(SmartRender(Frame(input, output)), PF_Err_NONE);
    for (A_long y = 0; y < c.height; ++y) {
      for (A_long x = 0; x < c.width; ++x) {
        const PixelValue want = x < 9 && y < 7 ? full.Get(x, y) : untouched;
        const PixelValue got = output.Get(x, y);
        ASSERT_TRUE(got.alpha == want.alpha && got.red == want.red && got.green == want.green &&
                    got.blue == want.blue)
            << "depth " << int(c.depth) << ", output " << c.width << " x " << c.height << ", pixel "
            << x << "," << y;
      }
    }
    EXPECT_TRUE(output.PaddingIntact());
  }
}

// The parameters' conversions, seen in the frames they produce.
TEST_F(FrameTest, ParameterValuesAreConvertedAsTheControlsShowThem) {
  HostWorld input = PatternWorld(PixelDepth::BITS_8, 10, 8, Diagonal);
  const auto blur = [&](const Params& p) {
    SetParams(p);
    return SmartBlur(input);
  };
  // "Blur Smoothness" counts in whole percent: 37.5 renders as 37.
  const PF_Fixed half = 1 << 15;
  EXPECT_TRUE(SamePixels(blur(Params{5.0, (37 << 16) + half, 2, 1, 1}),
                         blur(Params{5.0, 37 << 16, 2, 1, 1})));
  EXPECT_FALSE(
      blur(Params{5.0, 38 << 16, 2, 1, 1}).SamePixels(blur(Params{5.0, 37 << 16, 2, 1, 1})));
  // "Blur Amount" keeps its fraction.
  const HostWorld fractional = blur(Params{2.5, 100 << 16, 1, 1, 0});
  EXPECT_FALSE(fractional.SamePixels(blur(Params{2.0, 100 << 16, 1, 1, 0})));
  EXPECT_FALSE(fractional.SamePixels(blur(Params{3.0, 100 << 16, 1, 1, 0})));
  // "Legacy" reads only the lowest byte of its value.
  const HostWorld current = blur(Params{5.0, 100 << 16, 2, 1, 0});
  const HostWorld legacy = blur(Params{5.0, 100 << 16, 2, 1, 1});
  ASSERT_FALSE(current.SamePixels(legacy));
  EXPECT_TRUE(SamePixels(current, blur(Params{5.0, 100 << 16, 2, 1, 0x100})));
  EXPECT_TRUE(SamePixels(legacy, blur(Params{5.0, 100 << 16, 2, 1, 0x180})));
}

}  // namespace
}  // namespace tavik
