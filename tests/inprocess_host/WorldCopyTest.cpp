// The host's world copy as the module calls it: whole worlds, all four channels, any depth,
// honouring each world's rowbytes, and only the overlap when the sizes differ.
#include <gtest/gtest.h>

#include "ScriptedModule.h"

namespace tavik::inprocess::testing {
namespace {

// One copy between two worlds. Both shapes of a case share a depth, because the host refuses a
// copy between depths, as BadCopies checks.
struct CopyCase {
  const char* name;
  WorldShape src;
  WorldShape dst;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

const CopyCase COPIES[] = {
    {"8bit_same",
     {PixelDepth::BITS_8, 5, 4, 0, RowOrder::TOP_DOWN},
     {PixelDepth::BITS_8, 5, 4, 0, RowOrder::TOP_DOWN}},
    {"8bit_padding_differs",
     {PixelDepth::BITS_8, 5, 4, 3, RowOrder::TOP_DOWN},
     {PixelDepth::BITS_8, 5, 4, 9, RowOrder::TOP_DOWN}},
    {"16bit_padded",
     {PixelDepth::BITS_16, 3, 5, 6, RowOrder::TOP_DOWN},
     {PixelDepth::BITS_16, 3, 5, 2, RowOrder::TOP_DOWN}},
    {"float_bottom_up_to_top_down",
     {PixelDepth::BITS_32, 4, 3, 8, RowOrder::BOTTOM_UP},
     {PixelDepth::BITS_32, 4, 3, 0, RowOrder::TOP_DOWN}},
    {"output_smaller",
     {PixelDepth::BITS_8, 6, 5, 0, RowOrder::TOP_DOWN},
     {PixelDepth::BITS_8, 4, 2, 4, RowOrder::TOP_DOWN}},
    {"output_larger",
     {PixelDepth::BITS_16, 2, 2, 0, RowOrder::TOP_DOWN},
     {PixelDepth::BITS_16, 5, 3, 0, RowOrder::BOTTOM_UP}},
    {"empty",
     {PixelDepth::BITS_32, 0, 0, 0, RowOrder::TOP_DOWN},
     {PixelDepth::BITS_32, 0, 0, 0, RowOrder::TOP_DOWN}},
    // Megabytes: the rows are shared among threads.
    {"float_large_bottom_up_to_smaller",
     {PixelDepth::BITS_32, 1100, 1000, 16, RowOrder::BOTTOM_UP},
     {PixelDepth::BITS_32, 1000, 900, 32, RowOrder::TOP_DOWN}},
    // Beyond the caches (67.5 MB): stored around them, rows starting off the 16-byte pieces.
    {"float_streamed_padded",
     {PixelDepth::BITS_32, 4099, 1030, 20, RowOrder::BOTTOM_UP},
     {PixelDepth::BITS_32, 4097, 1030, 12, RowOrder::TOP_DOWN}},
    {"one_pixel",
     {PixelDepth::BITS_32, 1, 1, 4, RowOrder::TOP_DOWN},
     {PixelDepth::BITS_32, 1, 1, 0, RowOrder::TOP_DOWN}},
};

// Distinct values in every channel, within every depth's range.
PixelValue Pattern(A_long x, A_long y, double salt) {
  // Pixel (1, 2) with salt 1 gives 1 + 32 + 4 = 37, so alpha 37, red 38, green 39 and blue 40. The
  // largest 8-bit value in COPIES is 100 + 48 + 16 + 3 = 167, in a 5 x 4 destination, which still
  // fits in a byte; larger worlds or salts at that depth must stay within 255.
  const double base = salt + 16.0 * y + 4.0 * x;
  return {base, base + 1, base + 2, base + 3};
}

void Fill(HostWorld& world, double salt) {
  for (A_long y = 0; y < world.Height(); ++y) {
    for (A_long x = 0; x < world.Width(); ++x) world.Set(x, y, Pattern(x, y, salt));
  }
}

class WorldCopies : public ScriptedHostTest, public ::testing::WithParamInterface<CopyCase> {};

// Fills the two worlds with different salts, copies one over the other, then works out from each
// destination pixel's position which salt it must now carry.
TEST_P(WorldCopies, CopiesTheOverlapAndNothingElse) {
  HostWorld src(GetParam().src);
  HostWorld dst(GetParam().dst);
  Fill(src, 1);
  Fill(dst, 100);
  // Kept to show afterwards that the copy only read its source.
  const HostWorld src_before = src.Clone();
  const FrameSetup frame = FrameOf(&src, &dst);
  const PF_Err err = Run(
      [&](const Call& call) {
        // The module passes copies of the records it was handed.
        PF_EffectWorld from = *src.Layer();
        PF_EffectWorld to = *dst.Layer();
        return call.in->utils->copy(call.in->effect_ref, &from, &to, nullptr, nullptr);
      },
      &frame);
  ASSERT_EQ(err, PF_Err_NONE);
  for (A_long y = 0; y < dst.Height(); ++y) {
    for (A_long x = 0; x < dst.Width(); ++x) {
      // Going from 2 x 2 to 5 x 3, four pixels take the source's salt 1 and the other eleven keep
      // salt 100. In the empty case the loops do not run, leaving the result, padding and ledger
      // checks.
      const bool overlap = x < src.Width() && y < src.Height();
      const PixelValue want = Pattern(x, y, overlap ? 1 : 100);
      const PixelValue got = dst.Get(x, y);
      // A fatal assertion stops at the first wrong pixel; the large cases would otherwise report
      // up to millions of failures.
      ASSERT_TRUE(got.alpha == want.alpha && got.red == want.red && got.green == want.green &&
                  got.blue == want.blue)
          << "pixel " << x << ", " << y << " red " << got.red << " want " << want.red;
    }
  }
  EXPECT_TRUE(src.SamePixels(src_before));
  EXPECT_TRUE(src.PaddingIntact());
  EXPECT_TRUE(dst.PaddingIntact());
  // The ledger names the worlds by their role in the frame although the script passed copies of
  // the records, so the host cannot be matching them by the record's address.
  EXPECT_EQ(host_.HostLedger().CallsNamed("copy")[0].args,
            "src=input dst=output src_r=null dst_r=null");
  EXPECT_TRUE(host_.HostLedger().Clean()) << host_.HostLedger().Report();
}

// The name becomes part of the test's name, so each entry of COPIES needs a unique one made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Copies, WorldCopies, ::testing::ValuesIn(COPIES),
                         [](const auto& copy) { return std::string(copy.param.name); });

class WorldCopyTest : public ScriptedHostTest {
 protected:
  // src and dst are the worlds the host knows from the frame, while from and to are the records
  // handed to the copy. They are separate so that a test can pass null, an altered record, a world
  // outside the frame or the same world twice. Null rectangles are passed on as they are.
  PF_Err Copy(HostWorld& src, HostWorld& dst, PF_EffectWorld* from, PF_EffectWorld* to,
              PF_Rect* src_r = nullptr, PF_Rect* dst_r = nullptr) {
    const FrameSetup frame = FrameOf(&src, &dst);
    return Run(
        [&](const Call& call) {
          return call.in->utils->copy(call.in->effect_ref, from, to, src_r, dst_r);
        },
        &frame);
  }
};

// Rectangles are left, top, right, bottom, with right and bottom exclusive: {1, 2, 3, 4} covers
// columns 1 and 2 of rows 2 and 3. Source pixel (1, 2) therefore lands on (0, 0), and (2, 3) on
// (1, 1).
TEST_F(WorldCopyTest, RectanglesPickTheRegion) {
  HostWorld src(PixelDepth::BITS_8, 4, 4);
  HostWorld dst(PixelDepth::BITS_8, 4, 4, 4);
  Fill(src, 1);
  PF_Rect src_r{1, 2, 3, 4};
  PF_Rect dst_r{0, 0, 2, 2};
  ASSERT_EQ(Copy(src, dst, src.Layer(), dst.Layer(), &src_r, &dst_r), PF_Err_NONE);
  EXPECT_EQ(dst.Get(0, 0).red, Pattern(1, 2, 1).red);
  EXPECT_EQ(dst.Get(1, 1).blue, Pattern(2, 3, 1).blue);
  // dst was never filled, so it still reads zero just right of the rectangle and, on the next
  // line, just below it.
  EXPECT_EQ(dst.Get(2, 0).red, 0.0);
  EXPECT_EQ(dst.Get(0, 2).red, 0.0);
  EXPECT_TRUE(dst.PaddingIntact());
}

// Moves rows 0 to 2 down by one inside the same world. A plain top-down copy would overwrite row 1
// before reading it and spread row 0 downwards; the expected greens in column 2 are 11, 27 and 43
// for rows 1 to 3. The 1 x 1 world only fills the frame's output.
TEST_F(WorldCopyTest, CopyWithinOneWorldHandlesOverlap) {
  HostWorld world(PixelDepth::BITS_16, 3, 4, 2);
  HostWorld other(PixelDepth::BITS_16, 1, 1);
  Fill(world, 1);
  PF_Rect src_r{0, 0, 3, 3};
  PF_Rect dst_r{0, 1, 3, 4};
  ASSERT_EQ(Copy(world, other, world.Layer(), world.Layer(), &src_r, &dst_r), PF_Err_NONE);
  for (A_long y = 1; y < 4; ++y) EXPECT_EQ(world.Get(2, y).green, Pattern(2, y - 1, 1).green);
}

// One way to make a copy invalid. Each case departs from a valid copy in a single respect, and
// what is a piece of the violation text that must appear.
struct BadCopy {
  const char* name;
  PixelDepth dst_depth;
  bool null_src;
  bool foreign_dst;
  bool grow_src;
  bool rect_outside;
  const char* what;
};

void PrintTo(const BadCopy& c, std::ostream* os) { *os << c.name; }

class BadCopies : public WorldCopyTest, public ::testing::WithParamInterface<BadCopy> {};

TEST_P(BadCopies, AreRefusedAndRecorded) {
  const BadCopy& bad = GetParam();
  HostWorld src(PixelDepth::BITS_8, 3, 3);
  HostWorld dst(bad.dst_depth, 3, 3);
  HostWorld stranger(PixelDepth::BITS_8, 3, 3);
  Fill(stranger, 1);
  // A copy of the record, so widening it to 4 leaves the 3-pixel-wide world itself unchanged and
  // only the claim made to the host is wrong.
  PF_EffectWorld from = *src.Layer();
  if (bad.grow_src) from.width = 4;
  // The right edge of 4 is one column past the 3 x 3 source.
  PF_Rect outside{0, 0, 4, 3};
  const PF_Err err =
      Copy(src, dst, bad.null_src ? nullptr : &from,
           bad.foreign_dst ? stranger.Layer() : dst.Layer(), bad.rect_outside ? &outside : nullptr);
  EXPECT_EQ(err, PF_Err_BAD_CALLBACK_PARAM);
  // Exactly one violation: a bad call must not be recorded twice or set off a second complaint.
  ASSERT_EQ(host_.HostLedger().Violations().size(), 1u) << host_.HostLedger().Report();
  EXPECT_NE(host_.HostLedger().Violations()[0].find(bad.what), std::string::npos)
      << host_.HostLedger().Report();
  // Matters for unknown_world, where stranger is the destination: its first pixel must keep the
  // red of 2 that Fill gave it.
  EXPECT_EQ(stranger.Get(0, 0).red, Pattern(0, 0, 1).red);
}

INSTANTIATE_TEST_SUITE_P(
    Bad, BadCopies,
    ::testing::Values(
        BadCopy{"depths_differ", PixelDepth::BITS_16, false, false, false, false, "depth"},
        BadCopy{"null_source", PixelDepth::BITS_8, true, false, false, false, "null source"},
        BadCopy{"unknown_world", PixelDepth::BITS_8, false, true, false, false, "none of the host"},
        BadCopy{"record_larger_than_world", PixelDepth::BITS_8, false, false, true, false,
                "does not match"},
        BadCopy{"rect_outside", PixelDepth::BITS_8, false, false, false, true, "outside"}),
    [](const auto& bad) { return std::string(bad.param.name); });

}  // namespace
}  // namespace tavik::inprocess::testing
