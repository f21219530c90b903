/*
 * Fills a world row by row from the pixel stream, drawing alpha first and then red, green and
 * blue. All draws advance one shared state, so adding, dropping or reordering one changes every
 * later pixel that the same input bytes produce.
 */
#include "fuzz/PixelSource.h"

namespace tavik::fuzz {

using inprocess::HostWorld;
using inprocess::PixelDepth;

void FillWorld(HostWorld& world, PixelSource& source) {
  for (A_long y = 0; y < world.Height(); ++y) {
    for (A_long x = 0; x < world.Width(); ++x) {
      switch (world.Depth()) {
        case PixelDepth::BITS_8: {
          PF_Pixel8& p = world.At8(x, y);
          // The added 1 keeps this branch off alpha 0: remainders 0 to 254 become 1 to 255.
          p.alpha = source.Transparent() ? 0 : static_cast<A_u_char>(1 + source.Next() % 255);
          p.red = static_cast<A_u_char>(source.Next());
          p.green = static_cast<A_u_char>(source.Next());
          p.blue = static_cast<A_u_char>(source.Next());
          break;
        }
        case PixelDepth::BITS_16: {
          PF_Pixel16& p = world.At16(x, y);
          p.alpha = source.Transparent() ? 0 : static_cast<A_u_short>(1 + source.Next() % 32768);
          // Mostly the depth's own range, now and then any 16-bit value.
          const std::uint32_t range = source.Next() % 8 == 0 ? 65536u : 32769u;
          p.red = static_cast<A_u_short>(source.Next() % range);
          p.green = static_cast<A_u_short>(source.Next() % range);
          p.blue = static_cast<A_u_short>(source.Next() % range);
          break;
        }
        case PixelDepth::BITS_32: {
          PF_PixelFloat& p = world.AtFloat(x, y);
          // The transparent picks include negative zero and NaN, which Compare also counts as
          // transparent.
          p.alpha = source.FloatAlpha();
          p.red = source.FloatChannel();
          p.green = source.FloatChannel();
          p.blue = source.FloatChannel();
          break;
        }
      }
    }
  }
}

}  // namespace tavik::fuzz
