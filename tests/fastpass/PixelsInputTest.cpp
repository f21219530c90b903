// A float frame's first row pass may take its colours and opacity from the input's float pixels
// rather than from a plane and a mask filled by a copy-in. Every form of it must write the opacity
// the copy-in writes and store exactly what the plain row pass stores from that copy, whatever the
// row layout (padded, bottom-up) and however the bands are split. It may write its own bands' rows
// of the mask, the destination and the spare plane, nothing else, and never its input.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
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

using testing::Band;
using testing::ColourKind;
using testing::CurrentTaps;
using testing::MaskKind;
using testing::PassImage;
using testing::PixelBuffer;

// Alphas of either kind, chosen by hand: every non-zero number is opaque, negatives, subnormals
// and infinities included; both zeros and every NaN are transparent.
const float OPAQUE_ALPHAS[] = {1.0f,
                               0.5f,
                               -1.0f,
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::max()};
const float TRANSPARENT_ALPHAS[] = {0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(),
                                    FloatFromBits(0xffc0ffeeu), FloatFromBits(0x7f800001u)};

constexpr std::uint8_t MASK_SENTINEL = 0xa5;

// The image's colours in float pixels whose alphas say what its mask says, walking the alpha
// tables so that neighbours take different values.
PixelBuffer PixelsOf(const PassImage& image, std::int32_t padding, bool bottom_up) {
  PixelBuffer pixels(image.width, image.height, padding, bottom_up);
  std::size_t opaque = 0;
  std::size_t transparent = 0;
  for (std::int32_t y = 0; y < image.height; ++y) {
    for (std::int32_t x = 0; x < image.width; ++x) {
      const std::size_t p = std::size_t(y) * image.width + x;
      float* pixel = pixels.Pixel(x, y);
      pixel[0] = image.mask[p] != 0
                     ? OPAQUE_ALPHAS[opaque++ % std::size(OPAQUE_ALPHAS)]
                     : TRANSPARENT_ALPHAS[transparent++ % std::size(TRANSPARENT_ALPHAS)];
      for (int c = 0; c < 3; ++c) pixel[c + 1] = image.colour[3 * p + c];
    }
  }
  return pixels;
}

class PixelsInput : public ::testing::TestWithParam<PassLevel> {
 protected:
  void SetUp() override {
    if (!PassLevelSupported(GetParam())) GTEST_SKIP() << "processor lacks this level";
    passes_ = PassesFor(GetParam());
  }

  // The pass from pixels over `bands` against the plain row pass over the same bands of the
  // image's plane and mask.
  void ExpectSame(const PassImage& image, std::int32_t radius, const std::vector<Band>& bands,
                  std::int32_t padding, bool bottom_up) {
    const std::int32_t w = image.width;
    const std::int32_t h = image.height;
    const std::vector<float> taps = CurrentTaps(radius);
    const PassSet plain = PassesFor(PassLevel::PLAIN);
    const PixelBuffer pixels = PixelsOf(image, padding, bottom_up);
    const std::vector<float> input_words = pixels.words;
    std::vector<float> expected = testing::SentinelPlane(image);
    std::vector<float> destination = testing::SentinelPlane(image);
    std::vector<float> spare = testing::SentinelPlane(image);
    std::vector<std::uint8_t> mask(image.mask.size(), MASK_SENTINEL);
    std::vector<bool> in_band(static_cast<std::size_t>(h), false);
    for (const Band& b : bands) {
      plain.current_row(image.mask.data(), image.colour.data(), expected.data(), taps.data(), w, h,
                        b.count, b.start, radius);
      passes_.current_row_from_pixels(pixels.rows, mask.data(), spare.data(), destination.data(),
                                      taps.data(), w, h, b.count, b.start, radius);
      for (std::int32_t y = b.start; y < b.start + b.count; ++y) in_band[y] = true;
    }

    const std::string where = std::to_string(w) + " x " + std::to_string(h) + ", radius " +
                              std::to_string(radius) + (bottom_up ? ", bottom-up" : "") +
                              ", padding " + std::to_string(padding);
    EXPECT_EQ(testing::FirstDifference(expected, destination, w), "") << where;
    const std::vector<float> sentinel = testing::SentinelPlane(image);
    for (std::int32_t y = 0; y < h; ++y) {
      for (std::int32_t x = 0; x < w; ++x) {
        const std::size_t p = std::size_t(y) * w + x;
        // The image's mask may mark an opaque pixel by any non-zero byte; the copy-in writes 1.
        const int wanted = !in_band[y] ? MASK_SENTINEL : image.mask[p] != 0 ? 1 : 0;
        ASSERT_EQ(int(mask[p]), wanted) << where << ": opacity of " << x << "," << y;
        for (std::size_t i = 3 * p; i < 3 * p + 3 && !in_band[y]; ++i) {
          ASSERT_EQ(BitsOf(destination[i]), BitsOf(sentinel[i])) << where << ": row " << y;
          ASSERT_EQ(BitsOf(spare[i]), BitsOf(sentinel[i])) << where << ": spare row " << y;
        }
      }
    }
    for (std::size_t i = 0; i < input_words.size(); ++i) {
      ASSERT_EQ(BitsOf(pixels.words[i]), BitsOf(input_words[i])) << where << ": input written";
    }
  }

  PassSet passes_{};
  std::mt19937 random_{20261216};
};

// Widths around the group (8 or 16 pixels) and the chunk, opaque and cut by transparency, all of
// the image in shuffled bands or a middle band alone.
TEST_P(PixelsInput, TakesWhatTheCopyInTakesAndBlursIt) {
  const testing::ImageSize sizes[] = {{1, 1},  {7, 9},  {8, 3},   {16, 4},
                                      {17, 5}, {33, 7}, {130, 4}, {300, 6}};
  for (const testing::ImageSize& size : sizes) {
    for (const MaskKind mask : testing::PIXEL_PASS_MASKS) {
      const PassImage image =
          testing::MakePassImage(size.width, size.height, mask, ColourKind::NOISE, random_);
      SCOPED_TRACE(std::string("mask ") + testing::MaskName(mask));
      const std::int32_t h = size.height;
      const std::vector<Band> thirds{{h / 3, h - h / 3}, {0, h / 3}};
      const std::vector<Band> middle{{h / 3, (h + 2) / 3}};
      for (const std::int32_t radius : {0, 1, 3, 8, 17, 40}) {
        ExpectSame(image, radius, thirds, 0, false);
        ExpectSame(image, radius, middle, 3, true);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, PixelsInput,
                         ::testing::Values(PassLevel::PLAIN, PassLevel::AVX2, PassLevel::AVX512),
                         [](const auto& level) { return std::string(PassLevelName(level.param)); });

}  // namespace
}  // namespace tavik
