// A frame's last current-mode pass may write its results straight into the output's float pixels.
// Every form of it must store there exactly what its plane form stores in plane B, for red, green
// and blue alone: alphas, padding and the pixels of other bands keep their bits, whatever the
// row layout (padded, bottom-up) and however the bands are split.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "PassImage.h"
#include "PixelPassFixtures.h"
#include "blur/FloatBits.h"
#include "blur/PassSet.h"
#include "support/Printers.h"

namespace tavik {
namespace {

using testing::ALPHA_WORD;
using testing::Band;
using testing::COLOUR_WORD;
using testing::ColourKind;
using testing::CurrentTaps;
using testing::MaskKind;
using testing::PADDING_WORD;
using testing::PassImage;
using testing::PixelBuffer;

class PixelsOutput : public ::testing::TestWithParam<PassLevel> {
 protected:
  void SetUp() override {
    if (!PassLevelSupported(GetParam())) GTEST_SKIP() << "processor lacks this level";
    passes_ = PassesFor(GetParam());
  }

  // The pass into pixels over `bands` against the plain plane pass over the same bands, whose
  // results are laid into the pixels by hand.
  void ExpectSame(bool rows, const PassImage& image, std::int32_t radius,
                  const std::vector<Band>& bands, std::int32_t padding, bool bottom_up) {
    const std::int32_t w = image.width;
    const std::int32_t h = image.height;
    const std::vector<float> taps = CurrentTaps(radius);
    const PassSet plain = PassesFor(PassLevel::PLAIN);
    std::vector<float> plane(image.colour.size(), FloatFromBits(COLOUR_WORD));
    PixelBuffer pixels(w, h, padding, bottom_up);
    for (const Band& b : bands) {
      const CurrentPassFn plain_pass = rows ? plain.current_row : plain.current_column;
      plain_pass(image.mask.data(), image.colour.data(), plane.data(), taps.data(), w, h, b.count,
                 b.start, radius);
      const CurrentPassToPixelsFn pass =
          rows ? passes_.current_row_to_pixels : passes_.current_column_to_pixels;
      pass(image.mask.data(), image.colour.data(), taps.data(), w, h, b.count, b.start, radius,
           pixels.rows);
    }

    std::vector<float> stored(plane.size());
    bool others_kept = true;
    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        const float* pixel = pixels.Pixel(x, y);
        for (int c = 0; c < 3; ++c) stored[3 * (std::size_t(y) * w + x) + c] = pixel[c + 1];
        others_kept = others_kept && BitsOf(pixel[0]) == ALPHA_WORD;
      }
      for (std::int32_t i = 4 * w; i < pixels.row_floats; ++i) {
        others_kept = others_kept &&
                      BitsOf(pixels.words[std::size_t(y) * pixels.row_floats + i]) == PADDING_WORD;
      }
    }
    const std::string where = std::string(rows ? "row" : "column") + " pass, " + std::to_string(w) +
                              " x " + std::to_string(h) + ", radius " + std::to_string(radius) +
                              (bottom_up ? ", bottom-up" : "") + ", padding " +
                              std::to_string(padding);
    EXPECT_EQ(testing::FirstDifference(plane, stored, w), "") << where;
    EXPECT_TRUE(others_kept) << where << ": an alpha or a padding word was written";
    // FirstDifference lets any NaN stand for an expected NaN; the pixels outside the bands must
    // keep their exact bits.
    for (std::size_t i = 0; i < plane.size(); ++i) {
      if (BitsOf(plane[i]) == COLOUR_WORD && BitsOf(stored[i]) != COLOUR_WORD) {
        ADD_FAILURE() << where << ": float " << i << " written outside the bands";
        break;
      }
    }
  }

  PassSet passes_{};
  std::mt19937 random_{20261215};
};

// Sizes around the group (8 or 16 pixels), the block and the column strip, opaque and cut by
// transparency, all of the image in shuffled bands or a middle band alone.
TEST_P(PixelsOutput, StoresWhatThePlanePassStores) {
  const testing::ImageSize sizes[] = {{1, 1},   {7, 9},   {16, 16}, {17, 15}, {33, 31},
                                      {65, 33}, {130, 9}, {9, 130}, {300, 12}};
  for (const testing::ImageSize& size : sizes) {
    for (const MaskKind mask : testing::PIXEL_PASS_MASKS) {
      const PassImage image =
          testing::MakePassImage(size.width, size.height, mask, ColourKind::NOISE, random_);
      SCOPED_TRACE(std::string("mask ") + testing::MaskName(mask));
      for (const std::int32_t radius : {0, 1, 3, 8, 17, 40}) {
        for (const bool rows : {true, false}) {
          const std::int32_t lines = rows ? size.height : size.width;
          const std::vector<Band> thirds{{lines / 3, lines - lines / 3}, {0, lines / 3}};
          const std::vector<Band> middle{{lines / 3, (lines + 2) / 3}};
          ExpectSame(rows, image, radius, thirds, 0, false);
          ExpectSame(rows, image, radius, middle, 3, true);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, PixelsOutput,
                         ::testing::Values(PassLevel::PLAIN, PassLevel::AVX2, PassLevel::AVX512),
                         [](const auto& level) { return std::string(PassLevelName(level.param)); });

}  // namespace
}  // namespace tavik
