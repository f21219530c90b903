// Associated colour is divided by alpha before the module and multiplied back after. On ordinary
// pixels the bits must be OpenImageIO's own unpremult and repremult, which the other front ends
// follow too; a pixel the module treats as transparent (alpha +0, -0 or NaN), and one of infinite
// alpha, keeps every bit of its colour, where OpenImageIO's calls would divide a NaN into it.
#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imagebufalgo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "renderer/files/AssociatedColour.h"

namespace tavik::renderer {
namespace {

float FromBits(std::uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A float of any sign and any finite exponent, subnormals included, with random significand bits.
float AnyFinite(std::mt19937& random) {
  for (;;) {
    const float value = FromBits(static_cast<std::uint32_t>(random()));
    if (std::isfinite(value)) return value;
  }
}

// Values of the size colour and alpha usually have, whose quotients and products round.
float Usual(std::mt19937& random) {
  return std::uniform_real_distribution<float>(-0.5f, 4.0f)(random);
}

OIIO::ImageBuf Buffer(int width, int height, int alpha_channel, const std::vector<float>& samples) {
  OIIO::ImageSpec spec(width, height, 4, OIIO::TypeDesc::FLOAT);
  spec.alpha_channel = alpha_channel;
  spec.channelnames = alpha_channel == 0 ? std::vector<std::string>{"A", "R", "G", "B"}
                                         : std::vector<std::string>{"R", "G", "B", "A"};
  OIIO::ImageBuf buffer(spec);
  EXPECT_TRUE(buffer.set_pixels(buffer.roi(), OIIO::TypeDesc::FLOAT, samples.data()));
  return buffer;
}

std::vector<std::uint32_t> Bits(const OIIO::ImageBuf& buffer) {
  std::vector<std::uint32_t> bits(buffer.spec().image_pixels() * 4);
  EXPECT_TRUE(buffer.get_pixels(buffer.roi(), OIIO::TypeDesc::FLOAT, bits.data()));
  return bits;
}

TEST(AssociatedColour, OrdinaryPixelsGetOpenImageIOsBits) {
  // Wide enough that OpenImageIO shares the rows among its threads.
  constexpr int WIDTH = 97;
  constexpr int HEIGHT = 83;
  std::mt19937 random(26);
  for (const int alpha_channel : {3, 0}) {
    SCOPED_TRACE("alpha in channel " + std::to_string(alpha_channel));
    std::vector<float> samples;
    for (int pixel = 0; pixel < WIDTH * HEIGHT; ++pixel) {
      const bool usual = pixel % 2 == 0;
      float alpha = usual ? Usual(random) : AnyFinite(random);
      if (pixel % 7 == 0) alpha = 1.0f;
      if (alpha == 0.0f) alpha = 0.5f;
      for (int channel = 0; channel < 4; ++channel) {
        float colour = usual ? Usual(random) : AnyFinite(random);
        if (pixel % 11 == 0 && channel == 1) colour = FromBits(0x7fc01234u);  // a NaN colour
        if (pixel % 13 == 0 && channel == 2) colour = -INFINITY;
        samples.push_back(channel == alpha_channel ? alpha : colour);
      }
    }
    OIIO::ImageBuf ours = Buffer(WIDTH, HEIGHT, alpha_channel, samples);
    OIIO::ImageBuf theirs = Buffer(WIDTH, HEIGHT, alpha_channel, samples);
    UnpremultiplyColour(ours);
    ASSERT_TRUE(OIIO::ImageBufAlgo::unpremult(theirs, theirs)) << theirs.geterror();
    EXPECT_EQ(Bits(ours), Bits(theirs)) << "unpremultiplied";
    EXPECT_NE(Bits(ours), Bits(Buffer(WIDTH, HEIGHT, alpha_channel, samples)));

    RepremultiplyColour(ours);
    ASSERT_TRUE(OIIO::ImageBufAlgo::repremult(theirs, theirs)) << theirs.geterror();
    EXPECT_EQ(Bits(ours), Bits(theirs)) << "premultiplied again";

    // The one-sample forms the float parts use, pixel by pixel.
    const std::vector<std::uint32_t> expected = Bits(theirs);
    for (std::size_t at = 0; at < samples.size(); at += 4) {
      const float alpha = samples[at + std::size_t(alpha_channel)];
      for (std::size_t channel = 0; channel < 4; ++channel) {
        if (int(channel) == alpha_channel) continue;
        const float colour = samples[at + channel];
        const float there_and_back = Repremultiplied(Unpremultiplied(colour, alpha), alpha);
        std::uint32_t got;
        std::memcpy(&got, &there_and_back, sizeof got);
        ASSERT_EQ(got, expected[at + channel]) << "pixel " << at / 4 << " channel " << channel;
      }
    }
  }
}

TEST(AssociatedColour, TransparentAndInfiniteAlphaKeepEveryBitOfColour) {
  const std::uint32_t alphas[] = {
      0x00000000u,  // +0
      0x80000000u,  // -0
      0x7fc00001u,  // a quiet NaN with a payload
      0xffa00002u,  // a negative signalling NaN
      0x7f800000u,  // +infinity
      0xff800000u,  // -infinity
  };
  const std::uint32_t colours[] = {0x7fc0abcdu, 0x7f800001u, 0x80000000u,
                                   0x00000001u, 0x40400000u, 0xff800000u};
  std::vector<float> samples;
  for (const std::uint32_t alpha : alphas) {
    for (std::size_t first = 0; first < 2; ++first) {
      samples.push_back(FromBits(colours[3 * first]));
      samples.push_back(FromBits(colours[3 * first + 1]));
      samples.push_back(FromBits(colours[3 * first + 2]));
      samples.push_back(FromBits(alpha));
    }
  }
  OIIO::ImageBuf pixels = Buffer(2, 6, 3, samples);
  const std::vector<std::uint32_t> before = Bits(pixels);
  UnpremultiplyColour(pixels);
  EXPECT_EQ(Bits(pixels), before) << "unpremultiplied";
  RepremultiplyColour(pixels);
  EXPECT_EQ(Bits(pixels), before) << "premultiplied";
}

}  // namespace
}  // namespace tavik::renderer
