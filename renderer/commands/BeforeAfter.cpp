#include "renderer/commands/BeforeAfter.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tavik::renderer {
namespace {

constexpr int kMargin = 12;
constexpr int kLabelScale = 2;
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kLabelHeight = kGlyphHeight * kLabelScale;
constexpr int kChecker = 8;
constexpr std::uint8_t kBackground = 40;
constexpr std::uint8_t kLabel = 235;
constexpr std::array<std::uint8_t, 2> kCheckerShades{{190, 140}};

struct Glyph {
  char letter;
  std::array<std::uint8_t, kGlyphHeight> rows;  // 5 bits each, the leftmost pixel highest
};

// The letters the labels use.
constexpr std::array<Glyph, 7> kGlyphs{{
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
}};

class Canvas {
 public:
  explicit Canvas(Image& image) : image_(image) {}

  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* pixel = image_.pixels.data() + Offset(x, y);
    pixel[0] = r;
    pixel[1] = g;
    pixel[2] = b;
  }

  void Text(int left, int top, std::string_view text) {
    for (const char letter : text) {
      for (const Glyph& glyph : kGlyphs) {
        if (glyph.letter == letter) {
          DrawGlyph(left, top, glyph);
        }
      }
      left += (kGlyphWidth + 1) * kLabelScale;
    }
  }

  // `panel` composited over a checkerboard with its top-left corner at (left, top).
  void Composite(int left, int top, const Image& panel) {
    const std::uint8_t* source = panel.pixels.data();
    for (int y = 0; y < panel.spec.height; ++y) {
      for (int x = 0; x < panel.spec.width; ++x, source += 4) {
        const int shade =
            kCheckerShades[static_cast<std::size_t>((x / kChecker + y / kChecker) % 2)];
        const int alpha = source[3];
        const auto over = [&](int colour) {
          return static_cast<std::uint8_t>((colour * alpha + shade * (255 - alpha) + 127) / 255);
        };
        Set(left + x, top + y, over(source[0]), over(source[1]), over(source[2]));
      }
    }
  }

 private:
  std::size_t Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.spec.width) +
            static_cast<std::size_t>(x)) *
           3;
  }

  void DrawGlyph(int left, int top, const Glyph& glyph) {
    for (int row = 0; row < kGlyphHeight * kLabelScale; ++row) {
      const std::uint8_t bits = glyph.rows[static_cast<std::size_t>(row / kLabelScale)];
      for (int column = 0; column < kGlyphWidth * kLabelScale; ++column) {
        if ((bits >> (kGlyphWidth - 1 - column / kLabelScale)) & 1) {
          Set(left + column, top + row, kLabel, kLabel, kLabel);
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
  const int width = 2 * panel_width + 3 * kMargin;
  const int height = panel_height + kLabelHeight + 3 * kMargin;

  Image picture;
  picture.spec = OIIO::ImageSpec(width, height, 3, OIIO::TypeDesc::UINT8);
  picture.samples = FileSamples::kUint8;
  picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3,
                        kBackground);

  Canvas canvas(picture);
  const int panel_top = 2 * kMargin + kLabelHeight;
  canvas.Text(kMargin, kMargin, "BEFORE");
  canvas.Text(2 * kMargin + panel_width, kMargin, "AFTER");
  canvas.Composite(kMargin, panel_top, before);
  canvas.Composite(2 * kMargin + panel_width, panel_top, after);
  return picture;
}

}  // namespace tavik::renderer
