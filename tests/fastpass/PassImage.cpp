/*
 * Makes random masks and colour planes, and compares two planes of results. Both are stored row by
 * row without padding: one mask byte and three colour floats per pixel. MakePassImage draws the
 * whole mask before any colour, all from the caller's generator, so adding or reordering a draw
 * changes the rest of the image and whatever that generator yields afterwards. FirstDifference
 * relies on the same layout to recover the height.
 */
#include "PassImage.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "blur/FloatBits.h"
#include "support/FloatCompare.h"

namespace tavik::testing {
namespace {

float SpecialValue(std::mt19937& random) {
  static const float specials[] = {
      std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(),
      -0.0f,
      0.0f,
      std::numeric_limits<float>::denorm_min(),
      -3.5e-42f,
      1.1754942e-38f,  // the largest subnormal
      std::numeric_limits<float>::max(),
  };
  return specials[std::uniform_int_distribution<std::size_t>(0, std::size(specials) - 1)(random)];
}

// BLOBS looks the pixel up in seeds, where non-zero means opaque; the other kinds never read
// seeds, so it may be empty for them. Only DENSE, HALF and ISOLATED draw a number here.
bool Opaque(MaskKind kind, std::int32_t x, std::int32_t y, std::mt19937& random,
            const std::vector<std::uint8_t>& seeds, std::int32_t width) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  switch (kind) {
    case MaskKind::OPAQUE:
      return true;
    case MaskKind::TRANSPARENT:
      return false;
    case MaskKind::DENSE:
      return unit(random) > 0.03f;
    case MaskKind::HALF:
      return unit(random) > 0.5f;
    case MaskKind::ISOLATED:
      return unit(random) < 0.15f;
    case MaskKind::BLOBS:
      return seeds[static_cast<std::size_t>(y) * width + x] != 0;
  }
  return true;
}

// Irregular transparent regions: a few random discs over an opaque image.
std::vector<std::uint8_t> Blobs(std::int32_t width, std::int32_t height, std::mt19937& random) {
  std::vector<std::uint8_t> opaque(static_cast<std::size_t>(width) * height, 1);
  // Width and height must be at least 1: the distribution needs a lower bound no greater than its
  // upper.
  std::uniform_int_distribution<std::int32_t> xs(0, width - 1);
  std::uniform_int_distribution<std::int32_t> ys(0, height - 1);
  // A 70 x 45 image gets radii from 0 to 11. Radius 0 still clears the centre pixel, so a 1 x 1
  // image comes out wholly transparent.
  std::uniform_int_distribution<std::int32_t> radii(0, std::max(1, std::min(width, height) / 4));
  for (int blob = 0; blob < 6; ++blob) {
    const std::int32_t cx = xs(random), cy = ys(random), r = radii(random);
    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width; ++x) {
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
          opaque[static_cast<std::size_t>(y) * width + x] = 0;
        }
      }
    }
  }
  return opaque;
}

}  // namespace

PassImage MakePassImage(std::int32_t width, std::int32_t height, MaskKind mask_kind,
                        ColourKind colour_kind, std::mt19937& random) {
  PassImage image{width, height, {}, {}};
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  const std::vector<std::uint8_t> seeds =
      mask_kind == MaskKind::BLOBS ? Blobs(width, height, random) : std::vector<std::uint8_t>{};
  image.mask.resize(pixels);
  // Drawn as int because the standard distribution is not defined for byte-sized types; starting
  // at 1 keeps an opaque pixel from getting 0.
  std::uniform_int_distribution<int> mask_byte(1, 255);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      // Any non-zero byte is opaque, not only 1.
      image.mask[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(
          Opaque(mask_kind, x, y, random, seeds, width) ? mask_byte(random) : 0);
    }
  }

  image.colour.resize(3 * pixels);
  std::uniform_real_distribution<float> value(-10.0f, 300.0f);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  if (colour_kind == ColourKind::NOISE) {
    for (float& v : image.colour) v = unit(random) < 0.02f ? SpecialValue(random) : value(random);
  } else {
    // A small palette, NaN and -0.0 included, in runs along rows; rows often repeat the one
    // above so that columns have runs too.
    const float palette[][3] = {{10.0f, 20.0f, 30.0f},
                                {10.0f, 20.0f, 31.0f},
                                {-0.0f, 0.0f, 0.5f},
                                {0.0f, -0.0f, 0.5f},
                                {std::numeric_limits<float>::quiet_NaN(), 7.0f, 7.0f},
                                {1e-40f, 255.0f, 0.1f}};
    // The first two colours differ only in the last channel; the third and fourth compare equal
    // but differ in the signs of their zeros.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(palette) - 1);
    for (std::int32_t y = 0; y < height; ++y) {
      const bool repeat_row = y > 0 && unit(random) < 0.7f;
      std::size_t current = pick(random);
      for (std::int32_t x = 0; x < width; ++x) {
        const std::size_t p = static_cast<std::size_t>(y) * width + x;
        if (repeat_row) {
          for (int c = 0; c < 3; ++c) image.colour[3 * p + c] = image.colour[3 * (p - width) + c];
          continue;
        }
        // A redraw may pick the same colour again, so the colour changes with chance 0.1 * 5/6:
        // runs of about 12 pixels, unless the row ends first.
        if (unit(random) < 0.1f) current = pick(random);
        for (int c = 0; c < 3; ++c) image.colour[3 * p + c] = palette[current][c];
      }
    }
  }
  return image;
}

std::vector<float> SentinelPlane(const PassImage& image) {
  // The pattern is itself a NaN, so an ordinary number written where the expected plane still
  // holds it shows up as a difference.
  return std::vector<float>(image.colour.size(), FloatFromBits(0x7fa5a5a5u));
}

std::string FirstDifference(const std::vector<float>& expected, const std::vector<float>& actual,
                            std::int32_t width) {
  if (expected.size() != actual.size()) {
    return "sizes differ: expected " + std::to_string(expected.size()) + " floats, got " +
           std::to_string(actual.size());
  }
  // Must come before the division by width, which can be 0 for an empty plane.
  if (expected.empty()) return {};
  // Arithmetic fixes no NaN payload, so an expected NaN stands for any NaN.
  std::vector<float> wanted(expected);
  for (float& value : wanted) {
    if (std::isnan(value)) value = test::AnyNan();
  }
  // 1200 floats at width 20 give 1200 / 3 / 20 = 20 rows. The division drops any remainder, so the
  // size must be a multiple of 3 * width.
  const auto height =
      static_cast<std::int32_t>(wanted.size() / 3 / static_cast<std::size_t>(width));
  const ::testing::AssertionResult same =
      test::SamePlanes({wanted.data(), width, height, 3}, {actual.data(), width, height, 3});
  return same ? std::string() : std::string(same.message());
}

const char* MaskName(MaskKind kind) {
  switch (kind) {
    case MaskKind::OPAQUE:
      return "opaque";
    case MaskKind::TRANSPARENT:
      return "transparent";
    case MaskKind::DENSE:
      return "dense";
    case MaskKind::HALF:
      return "half";
    case MaskKind::ISOLATED:
      return "isolated";
    case MaskKind::BLOBS:
      return "blobs";
  }
  return "?";
}

}  // namespace tavik::testing
