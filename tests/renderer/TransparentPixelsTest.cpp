// Pixels the module treats as transparent (alpha +0, -0 or NaN) come back bit for bit through
// tavikblur, whatever the alpha mode and whichever way the file's samples travel: float parts in
// one pass, half parts through OpenImageIO's conversions, parts of mixed or integer samples as
// planes. Expected values are the input's own bits.
#include <Imath/half.h>
#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

constexpr int WIDTH = 4;
constexpr int HEIGHT = 2;  // row 0 ordinary pixels, row 1 transparent ones

// A channel's samples as stored, as bit patterns of its type, row by row.
struct StoredChannel {
  std::string name;
  OIIO::TypeDesc type;
  std::vector<std::uint32_t> bits;
};

std::uint32_t FloatBits(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

std::uint32_t HalfBits(std::uint32_t float_bits) {
  float value;
  std::memcpy(&value, &float_bits, sizeof value);
  return Imath::half(value).bits();
}

// Float bit patterns: ordinary values in row 0, transparent alphas and awkward colours in row 1.
const std::vector<std::uint32_t> ALPHA = {
    FloatBits(0.5f), FloatBits(0.75f), FloatBits(1.0f), FloatBits(0.25f),
    0x00000000u,  // +0
    0x80000000u,  // -0
    0x7fc0a000u,  // a NaN with a payload
    0xffc06000u,  // a negative NaN with another
};
const std::vector<std::uint32_t> RED = {
    FloatBits(0.25f), FloatBits(0.5f), FloatBits(0.125f), FloatBits(0.1875f),
    0x7fc0abcdu,      0x80000000u,     FloatBits(5.0f),   0x7fd01234u,
};
const std::vector<std::uint32_t> GREEN = {
    FloatBits(0.125f), FloatBits(0.375f), FloatBits(0.75f), FloatBits(0.0625f),
    FloatBits(-3.0f),  0x7fc0abcdu,       0x80000000u,      FloatBits(65504.0f),
};
const std::vector<std::uint32_t> BLUE = {
    FloatBits(0.0625f),       FloatBits(0.25f),  FloatBits(0.5f),        FloatBits(0.125f),
    FloatBits(0.0009765625f), FloatBits(1.0e4f), 0xff800000u /* -inf */, 0x80000000u,
};

std::vector<std::uint32_t> AsHalf(const std::vector<std::uint32_t>& float_bits) {
  std::vector<std::uint32_t> bits;
  bits.reserve(float_bits.size());
  for (const std::uint32_t value : float_bits) bits.push_back(HalfBits(value));
  return bits;
}

struct FileCase {
  const char* what;
  std::string file;
  std::vector<StoredChannel> channels;  // alpha last but one or last, named "A"
};

std::vector<FileCase> Cases() {
  const OIIO::TypeDesc f = OIIO::TypeDesc::FLOAT;
  const OIIO::TypeDesc h = OIIO::TypeDesc::HALF;
  const OIIO::TypeDesc u16 = OIIO::TypeDesc::UINT16;
  return {
      {"float OpenEXR",
       "in.exr",
       {{"R", f, RED}, {"G", f, GREEN}, {"B", f, BLUE}, {"A", f, ALPHA}}},
      {"half OpenEXR",
       "in.exr",
       {{"R", h, AsHalf(RED)},
        {"G", h, AsHalf(GREEN)},
        {"B", h, AsHalf(BLUE)},
        {"A", h, AsHalf(ALPHA)}}},
      {"half colour, float alpha and a 32-bit ID",
       "in.exr",
       {{"R", h, AsHalf(RED)},
        {"G", h, AsHalf(GREEN)},
        {"B", h, AsHalf(BLUE)},
        {"A", f, ALPHA},
        {"id", OIIO::TypeDesc::UINT32, {7, 8, 9, 10, 0xffffffffu, 0, 12345678, 3}}}},
      {"16-bit TIFF, associated",
       "in.tif",
       {{"R", u16, {16384, 32768, 8192, 12288, 65535, 12345, 1, 0}},
        {"G", u16, {8192, 24576, 49152, 4096, 0, 65535, 40000, 2}},
        {"B", u16, {4096, 16384, 32768, 8192, 777, 3, 65535, 65534}},
        {"A", u16, {32768, 49152, 65535, 16384, 0, 0, 0, 0}}}},
  };
}

void WriteStored(const std::string& path, const std::vector<StoredChannel>& channels) {
  OIIO::ImageSpec spec(WIDTH, HEIGHT, static_cast<int>(channels.size()), channels[0].type);
  spec.channelnames.clear();
  bool mixed = false;
  for (const StoredChannel& channel : channels) {
    spec.channelnames.push_back(channel.name);
    spec.channelformats.push_back(channel.type);
    mixed |= channel.type != channels[0].type;
  }
  if (!mixed) spec.channelformats.clear();
  spec.alpha_channel = spec.channelindex("A");
  std::vector<unsigned char> bytes;
  for (std::size_t pixel = 0; pixel < WIDTH * HEIGHT; ++pixel) {
    for (const StoredChannel& channel : channels) {
      const std::uint32_t bits = channel.bits[pixel];
      const auto* at = reinterpret_cast<const unsigned char*>(&bits);
      bytes.insert(bytes.end(), at, at + channel.type.size());
    }
  }
  auto output = OIIO::ImageOutput::create(path);
  ASSERT_TRUE(output && output->open(path, spec)) << OIIO::geterror();
  ASSERT_TRUE(output->write_image(OIIO::TypeDesc::UNKNOWN, bytes.data())) << output->geterror();
  ASSERT_TRUE(output->close());
}

// Every channel's stored bits, by name.
std::map<std::string, std::vector<std::uint32_t>> ReadStored(const std::string& path) {
  OIIO::ImageSpec config;
  config.attribute("oiio:UnassociatedAlpha", 1);
  auto input = OIIO::ImageInput::open(path, &config);
  EXPECT_TRUE(input) << OIIO::geterror();
  if (!input) return {};
  const OIIO::ImageSpec spec = input->spec();
  std::vector<unsigned char> bytes(spec.image_bytes(true));
  EXPECT_TRUE(input->read_image(0, 0, 0, spec.nchannels, OIIO::TypeDesc::UNKNOWN, bytes.data()));
  std::map<std::string, std::vector<std::uint32_t>> stored;
  const unsigned char* at = bytes.data();
  for (int pixel = 0; pixel < spec.width * spec.height; ++pixel) {
    for (int channel = 0; channel < spec.nchannels; ++channel) {
      const std::size_t size = spec.channelformat(channel).size();
      std::uint32_t bits = 0;
      std::memcpy(&bits, at, size);
      at += size;
      stored[spec.channelnames[std::size_t(channel)]].push_back(bits);
    }
  }
  return stored;
}

class TransparentPixels : public RendererTest {};

TEST_F(TransparentPixels, KeepEveryBitInEveryAlphaModeAndPath) {
  for (const FileCase& c : Cases()) {
    for (const char* mode : {"auto", "premultiplied", "straight"}) {
      SCOPED_TRACE(std::string(c.what) + ", --alpha-mode " + mode);
      WriteStored(PathOf(c.file), c.channels);
      const std::string output = "out" + c.file.substr(c.file.rfind('.'));
      ASSERT_TRUE(
          Succeeded(Run({"render", c.file, output, "--alpha-mode", mode, "--amount", "4"})));
      const std::map<std::string, std::vector<std::uint32_t>> written = ReadStored(PathOf(output));
      for (const StoredChannel& channel : c.channels) {
        ASSERT_EQ(written.count(channel.name), 1u) << channel.name;
        const std::vector<std::uint32_t>& got = written.at(channel.name);
        for (std::size_t pixel = WIDTH; pixel < WIDTH * HEIGHT; ++pixel) {
          EXPECT_EQ(got[pixel], channel.bits[pixel])
              << channel.name << " of transparent pixel " << pixel - WIDTH;
        }
        if (channel.name == "A" || channel.name == "id") {
          EXPECT_EQ(got, channel.bits) << channel.name << " passes through";
        }
      }
      // The ordinary row is blurred, so the render did reach the module.
      EXPECT_NE(written.at("R"), c.channels[0].bits);
    }
  }
}

}  // namespace
}  // namespace tavik::renderer::test
