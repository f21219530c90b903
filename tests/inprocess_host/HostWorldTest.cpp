/*
 * Checks that a host world's record matches its memory, by writing pixels through the record's raw
 * geometry and reading them back through the accessors. A table of shapes drives that check and
 * the one on clones, covering three depths, padded and tight rows, and both row orders. Separate
 * tests cover damaged padding, worlds without pixels, and the shapes and accesses that must throw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>

#include "inprocess_host/HostWorld.h"

namespace tavik::inprocess {
namespace {

struct ShapeCase {
  const char* name;
  WorldShape shape;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// The paddings respect the channel size: any number at 8 bits, even at 16, a multiple of 4 for
// float. Others are refused, as the last test shows.
const ShapeCase SHAPES[] = {
    {"8bit_tight", {PixelDepth::BITS_8, 5, 3, 0, RowOrder::TOP_DOWN}},
    {"8bit_padded", {PixelDepth::BITS_8, 5, 3, 7, RowOrder::TOP_DOWN}},
    {"16bit_padded", {PixelDepth::BITS_16, 4, 6, 6, RowOrder::TOP_DOWN}},
    {"float_padded", {PixelDepth::BITS_32, 3, 4, 12, RowOrder::TOP_DOWN}},
    {"float_bottom_up", {PixelDepth::BITS_32, 3, 4, 8, RowOrder::BOTTOM_UP}},
    {"8bit_bottom_up", {PixelDepth::BITS_8, 2, 5, 3, RowOrder::BOTTOM_UP}},
    {"one_row", {PixelDepth::BITS_16, 9, 1, 2, RowOrder::BOTTOM_UP}},
    {"one_column", {PixelDepth::BITS_8, 1, 9, 0, RowOrder::TOP_DOWN}},
};

class HostWorldShapes : public ::testing::TestWithParam<ShapeCase> {};

// The record must describe the memory exactly as the module will walk it: pixel (x, y) at
// data + rowbytes * y + x * pixel size, padding after each row, 16-bit worlds flagged deep.
TEST_P(HostWorldShapes, RecordDescribesTheMemory) {
  const WorldShape& shape = GetParam().shape;
  HostWorld world(shape);
  const PF_EffectWorld& layer = *world.Layer();
  const auto stride = static_cast<A_long>(
      static_cast<A_long>(PixelSize(shape.depth)) * shape.width + shape.row_padding);
  // Bottom-up worlds have a negative stride: float_bottom_up gives -(16 * 3 + 8) = -56, so data
  // points at row 0, which lies highest in memory, and each further row is 56 bytes lower.
  EXPECT_EQ(layer.rowbytes, shape.order == RowOrder::BOTTOM_UP ? -stride : stride);
  EXPECT_EQ(layer.width, shape.width);
  EXPECT_EQ(layer.height, shape.height);
  EXPECT_EQ(layer.world_flags & PF_WorldFlag_DEEP, shape.depth == PixelDepth::BITS_16 ? 1 : 0);

  // Write every channel of every pixel through the record's geometry, read back through the
  // accessors, and check that nothing landed in the padding.
  for (A_long y = 0; y < shape.height; ++y) {
    for (A_long x = 0; x < shape.width; ++x) {
      auto* pixel = reinterpret_cast<unsigned char*>(layer.data) +
                    static_cast<std::ptrdiff_t>(layer.rowbytes) * y +
                    static_cast<std::ptrdiff_t>(PixelSize(shape.depth)) * x;
      // No shape is wider than 9, so 10 * y + x is different for every pixel. The largest 8-bit
      // value is 80 + 3 = 83 in one_column, so nothing is cut off.
      const double base = 10.0 * y + x;
      if (shape.depth == PixelDepth::BITS_8) {
        *reinterpret_cast<PF_Pixel8*>(pixel) = {A_u_char(base), A_u_char(base + 1),
                                                A_u_char(base + 2), A_u_char(base + 3)};
      } else if (shape.depth == PixelDepth::BITS_16) {
        *reinterpret_cast<PF_Pixel16*>(pixel) = {A_u_short(base), A_u_short(base + 1),
                                                 A_u_short(base + 2), A_u_short(base + 3)};
      } else {
        *reinterpret_cast<PF_PixelFloat*>(pixel) = {float(base), float(base + 1), float(base + 2),
                                                    float(base + 3)};
      }
    }
  }
  for (A_long y = 0; y < shape.height; ++y) {
    for (A_long x = 0; x < shape.width; ++x) {
      const PixelValue v = world.Get(x, y);
      const double base = 10.0 * y + x;
      // Exact comparison works because small whole numbers convert without rounding and Get
      // answers raw channel values, not values scaled to 0..1.
      EXPECT_EQ(v.alpha, base);
      EXPECT_EQ(v.red, base + 1);
      EXPECT_EQ(v.green, base + 2);
      EXPECT_EQ(v.blue, base + 3) << "at " << x << ", " << y;
    }
  }
  EXPECT_TRUE(world.PaddingIntact());
}

TEST_P(HostWorldShapes, CloneHasTheSamePixelsAndIsIndependent) {
  HostWorld world(GetParam().shape);
  world.Set(0, 0, {1, 2, 3, 4});
  HostWorld copy = world.Clone();
  EXPECT_TRUE(copy.SamePixels(world));
  EXPECT_NE(copy.Layer()->data, world.Layer()->data);
  // Writes to the copy only; if the two shared memory, they would still compare equal.
  copy.Set(0, 0, {5, 6, 7, 8});
  EXPECT_FALSE(copy.SamePixels(world));
}

INSTANTIATE_TEST_SUITE_P(Shapes, HostWorldShapes, ::testing::ValuesIn(SHAPES),
                         [](const auto& shape_case) { return std::string(shape_case.param.name); });

TEST(HostWorld, PaddingWriteIsDetected) {
  HostWorld world(PixelDepth::BITS_8, 2, 2, 4);
  EXPECT_TRUE(world.PaddingIntact());
  // Works only because the padding fill is something other than 0 at this byte.
  world.Row(0)[2 * 4] = 0;  // first padding byte after row 0
  EXPECT_FALSE(world.PaddingIntact());
}

TEST(HostWorld, EmptyWorldsHaveDistinctNonNullData) {
  HostWorld a(PixelDepth::BITS_8, 0, 0);
  HostWorld b(PixelDepth::BITS_32, 0, 5);
  HostWorld c(PixelDepth::BITS_16, 5, 0, 0, RowOrder::BOTTOM_UP);
  const std::set<void*> data{a.Layer()->data, b.Layer()->data, c.Layer()->data};
  // A set drops duplicates, so a size of 3 proves that the three addresses differ, even though
  // none of the worlds has a pixel.
  EXPECT_EQ(data.size(), 3u);
  EXPECT_EQ(data.count(nullptr), 0u);
  EXPECT_TRUE(a.PaddingIntact() && b.PaddingIntact() && c.PaddingIntact());
  EXPECT_TRUE(a.SamePixels(a.Clone()));
}

TEST(HostWorld, RejectsImpossibleShapesAndWrongAccess) {
  EXPECT_THROW(HostWorld(PixelDepth::BITS_8, -1, 2), std::invalid_argument);
  EXPECT_THROW(HostWorld(PixelDepth::BITS_8, 2, -1), std::invalid_argument);
  EXPECT_THROW(HostWorld(PixelDepth::BITS_16, 2, 2, 3), std::invalid_argument);  // misaligned rows
  EXPECT_THROW(HostWorld(PixelDepth::BITS_32, 2, 2, 6), std::invalid_argument);
  // 200,000,000 pixels of 16 bytes make 3,200,000,000 bytes per row, more than a signed 32-bit
  // rowbytes can hold.
  EXPECT_THROW(HostWorld(PixelDepth::BITS_32, 200000000, 1), std::invalid_argument);  // rowbytes

  HostWorld world(PixelDepth::BITS_16, 3, 2);
  // The position is valid, so only the wrong depth can be the reason for the throw.
  EXPECT_THROW(world.At8(0, 0), std::logic_error);
  EXPECT_THROW(world.At16(3, 0), std::out_of_range);
  EXPECT_THROW(world.At16(0, -1), std::out_of_range);
  // The last valid pixel of a 3 x 2 world, showing that the bounds check is not one too strict.
  EXPECT_NO_THROW(world.At16(2, 1));
}

}  // namespace
}  // namespace tavik::inprocess
