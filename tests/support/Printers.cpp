/*
 * Turns enum values and world shapes into short words for test output.
 */
#include "support/Printers.h"

namespace tavik {

void PrintTo(PassLevel level, std::ostream* os) { *os << PassLevelName(level); }

}  // namespace tavik

namespace tavik::inprocess {

void PrintTo(PixelDepth depth, std::ostream* os) {
  *os << (depth == PixelDepth::BITS_8 ? "8bit" : depth == PixelDepth::BITS_16 ? "16bit" : "float");
}

void PrintTo(RowOrder order, std::ostream* os) {
  *os << (order == RowOrder::TOP_DOWN ? "top_down" : "bottom_up");
}

// Depth and order go through their own overloads, so a shape reads like "8bit 4 x 2, 0 bytes of
// row padding, top_down".
void PrintTo(const WorldShape& shape, std::ostream* os) {
  PrintTo(shape.depth, os);
  *os << " " << shape.width << " x " << shape.height << ", " << shape.row_padding
      << " bytes of row padding, ";
  PrintTo(shape.order, os);
}

}  // namespace tavik::inprocess
