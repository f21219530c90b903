/*
 * Draws two RGBA images side by side into a new RGB picture, each under a label. MakeBeforeAfter
 * works out the layout, fills the picture with the background grey and draws through Canvas, which
 * writes straight into the picture's pixels. Labels come from a small built-in bitmap font scaled
 * up by LABEL_SCALE, and the panels are blended over a checkerboard.
 */
#include "renderer/commands/BeforeAfter.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tavik::renderer {
namespace {

constexpr int MARGIN = 12;
constexpr int LABEL_SCALE = 2;
constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 7;
constexpr int LABEL_HEIGHT = GLYPH_HEIGHT * LABEL_SCALE;
constexpr int CHECKER = 8;
constexpr std::uint8_t BACKGROUND = 40;
constexpr std::uint8_t LABEL = 235;
constexpr std::array<std::uint8_t, 2> CHECKER_SHADES{{190, 140}};

struct Glyph {
  char letter;
  std::array<std::uint8_t, GLYPH_HEIGHT> rows;  // 5 bits each, the leftmost pixel highest
};

// The letters the labels use.
constexpr std::array<Glyph, 7> GLYPHS{{
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
}};

// Holds a reference to the image it draws on, so the image must outlive it and its pixels must
// already be allocated for 8-bit RGB.
class Canvas {
 public:
  explicit Canvas(Image& image) : image_(image) {}

  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* pixel = image_.pixels.data() + Offset(x, y);
    pixel[0] = r;
    pixel[1] = g;
    pixel[2] = b;
  }

  // A letter without an entry in GLYPHS draws nothing but still takes its place, so a new label
  // may need new glyphs. Each letter advances by (5 + 1) * 2 = 12 pixels, one font column being
  // the gap.
  void Text(int left, int top, std::string_view text) {
    for (const char letter : text) {
      for (const Glyph& glyph : GLYPHS) {
        if (glyph.letter == letter) {
          DrawGlyph(left, top, glyph);
        }
      }
      left += (GLYPH_WIDTH + 1) * LABEL_SCALE;
    }
  }

  // `panel` composited over a checkerboard with its top-left corner at (left, top).
  void Composite(int left, int top, const Image& panel) {
    const std::uint8_t* source = panel.pixels.data();
    // The source is read as tightly packed rows of four bytes per pixel; `source` just moves on
    // from one row to the next.
    for (int y = 0; y < panel.spec.height; ++y) {
      for (int x = 0; x < panel.spec.width; ++x, source += 4) {
        // Squares are counted from the panel's own corner, so both panels show the same pattern:
        // (0, 0) gets 190, (8, 0) gets 140, and (8, 8) gets 190 again.
        const int shade = CHECKER_SHADES[static_cast<std::size_t>((x / CHECKER + y / CHECKER) % 2)];
        const int alpha = source[3];
        const auto over = [&](int colour) {
          // Adding 127 rounds to the nearest value instead of down. Alpha 0 gives exactly the
          // shade and alpha 255 exactly the colour; colour 200 at alpha 128 over shade 190 gives
          // 49857 / 255 = 195.
          return static_cast<std::uint8_t>((colour * alpha + shade * (255 - alpha) + 127) / 255);
        };
        Set(left + x, top + y, over(source[0]), over(source[1]), over(source[2]));
      }
    }
  }

 private:
  std::size_t Offset(int x, int y) const {
    // Widened before multiplying, so that a large picture does not overflow int.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.spec.width) +
            static_cast<std::size_t>(x)) *
           3;
  }

  void DrawGlyph(int left, int top, const Glyph& glyph) {
    for (int row = 0; row < GLYPH_HEIGHT * LABEL_SCALE; ++row) {
      const std::uint8_t bits = glyph.rows[static_cast<std::size_t>(row / LABEL_SCALE)];
      for (int column = 0; column < GLYPH_WIDTH * LABEL_SCALE; ++column) {
        // Dividing by LABEL_SCALE repeats each font pixel across and down. Columns 0 and 1 test
        // bit 4, the leftmost pixel, and columns 8 and 9 test bit 0.
        if ((bits >> (GLYPH_WIDTH - 1 - column / LABEL_SCALE)) & 1) {
          Set(left + column, top + row, LABEL, LABEL, LABEL);
        }
      }
    }
  }

  Image& image_;
};

}  // namespace

Image MakeBeforeAfter(const Image& before, const Image& after) {
  const int panel_width = before.spec.width;
  const int panel_height = before.spec.height;
  // Margins lie left, between and right of the panels, and above, between and below label and
  // panel. Panels of 100 x 50 give a picture of 236 x 100, with the panels starting at y = 38.
  const int width = 2 * panel_width + 3 * MARGIN;
  const int height = panel_height + LABEL_HEIGHT + 3 * MARGIN;

  Image picture;
  picture.spec = OIIO::ImageSpec(width, height, 3, OIIO::TypeDesc::UINT8);
  picture.samples = FileSamples::UINT8;
  picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3,
                        BACKGROUND);

  Canvas canvas(picture);
  const int panel_top = 2 * MARGIN + LABEL_HEIGHT;
  canvas.Text(MARGIN, MARGIN, "BEFORE");
  canvas.Text(2 * MARGIN + panel_width, MARGIN, "AFTER");
  canvas.Composite(MARGIN, panel_top, before);
  canvas.Composite(2 * MARGIN + panel_width, panel_top, after);
  return picture;
}

}  // namespace tavik::renderer
