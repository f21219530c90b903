// Lossy files come back at the level they went in at, unless --compression says otherwise: an
// OpenEXR file's DWA level as OpenImageIO reads it from the header, a JPEG's quality as its
// quantisation tables (which hold it) compared byte for byte with those of a file OpenImageIO
// wrote at that quality. Channels that were not blurred but that DWA encodes again are named.
#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <vector>

#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

constexpr int SIZE = 32;

// Random levels, so that the lossy codecs have detail to lose; opaque where there is alpha.
std::vector<float> NoisePixels(int channels, int alpha) {
  std::vector<float> pixels;
  unsigned state = 12345;
  for (int sample = 0; sample < SIZE * SIZE * channels; ++sample) {
    state = state * 1103515245u + 12345u;
    pixels.push_back(sample % channels == alpha ? 1.0f
                                                : static_cast<float>((state >> 8) % 1000) / 999.0f);
  }
  return pixels;
}

void WriteNoise(const std::string& path, const OIIO::ImageSpec& spec) {
  const std::vector<float> pixels = NoisePixels(spec.nchannels, spec.alpha_channel);
  auto output = OIIO::ImageOutput::create(path);
  ASSERT_TRUE(output && output->open(path, spec)) << OIIO::geterror();
  ASSERT_TRUE(output->write_image(OIIO::TypeDesc::FLOAT, pixels.data()));
  ASSERT_TRUE(output->close());
}

// Half R,G,B,A with depth and a diffuse layer, DWAA at level 300 (OpenEXR's default is 45).
void WriteDwaExr(const std::string& path) {
  OIIO::ImageSpec spec(SIZE, SIZE, 8, OIIO::TypeDesc::HALF);
  spec.channelnames = {"R", "G", "B", "A", "Z", "diffuse.R", "diffuse.G", "diffuse.B"};
  spec.alpha_channel = 3;
  spec.attribute("compression", "dwaa:300");
  WriteNoise(path, spec);
}

void WriteJpeg(const std::string& path, const std::string& compression) {
  OIIO::ImageSpec spec(SIZE, SIZE, 3, OIIO::TypeDesc::UINT8);
  if (!compression.empty()) spec.attribute("compression", compression);
  WriteNoise(path, spec);
}

// Every DQT segment of a JPEG file's `bytes`, in the order of its markers up to the scan.
std::string QuantisationTables(const std::string& bytes) {
  const auto byte = [&](std::size_t at) {
    return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]));
  };
  std::string tables;
  std::size_t at = 2;  // after the start-of-image marker
  while (at + 4 <= bytes.size() && byte(at) == 0xFF) {
    const std::size_t marker = byte(at + 1);
    const std::size_t length = byte(at + 2) * 256 + byte(at + 3);
    if (marker == 0xDB) tables += bytes.substr(at + 4, length - 2);
    if (marker == 0xDA) break;
    at += 2 + length;
  }
  return tables;
}

struct ExrRead {
  std::string compression;
  float level = 0.0f;
  std::vector<float> pixels;  // every channel, in the file's order
  OIIO::ImageSpec spec;
};

ExrRead ReadExr(const std::string& path) {
  ExrRead read;
  auto input = OIIO::ImageInput::open(path);
  EXPECT_TRUE(input) << OIIO::geterror();
  if (!input) return read;
  read.spec = input->spec();
  read.compression = read.spec.get_string_attribute("compression");
  read.level = read.spec.get_float_attribute("openexr:dwaCompressionLevel");
  read.pixels.resize(read.spec.image_pixels() * std::size_t(read.spec.nchannels));
  EXPECT_TRUE(
      input->read_image(0, 0, 0, read.spec.nchannels, OIIO::TypeDesc::FLOAT, read.pixels.data()));
  return read;
}

std::vector<float> Channel(const ExrRead& read, const std::string& name) {
  const int channel = read.spec.channelindex(name);
  std::vector<float> values;
  for (std::size_t at = std::size_t(channel); at < read.pixels.size();
       at += std::size_t(read.spec.nchannels)) {
    values.push_back(read.pixels[at]);
  }
  return values;
}

using LossyLevels = RendererTest;

TEST_F(LossyLevels, OpenExrKeepsItsDwaLevelAndNamesTheChannelsEncodedAgain) {
  WriteDwaExr(PathOf("in.exr"));
  const ExrRead input = ReadExr(PathOf("in.exr"));
  ASSERT_EQ(input.level, 300.0f);
  struct Case {
    std::vector<std::string> options;
    std::string compression;
    float level;           // 0: none written
    bool diffuse_changes;  // the diffuse layer, not blurred, is encoded again by DWA
  };
  const std::vector<Case> cases = {
      {{}, "dwaa", 300.0f, true},
      {{"--compression", "zip"}, "zip", 0.0f, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::PrintToString(test.options));
    std::vector<std::string> args = {"render", "in.exr", "out.exr"};
    args.insert(args.end(), test.options.begin(), test.options.end());
    const RunResult result = Run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const ExrRead output = ReadExr(PathOf("out.exr"));
    EXPECT_EQ(output.compression, test.compression);
    if (test.level > 0.0f) {
      EXPECT_EQ(output.level, test.level);
    }
    // DWA keeps depth exactly; the diffuse layer's colour it encodes lossily again.
    EXPECT_EQ(Channel(output, "Z"), Channel(input, "Z"));
    EXPECT_EQ(Channel(output, "diffuse.R") != Channel(input, "diffuse.R"), test.diffuse_changes);
    const std::string warning =
        "warning: 'out.exr': diffuse.R,diffuse.G,diffuse.B were not blurred, but their dwaa "
        "compression is lossy";
    EXPECT_EQ(result.err.find(warning) != std::string::npos, test.diffuse_changes) << result.err;
  }
}

TEST_F(LossyLevels, JpegKeepsItsQualityUnlessAnotherIsAsked) {
  WriteJpeg(PathOf("in.jpg"), "jpeg:70");
  WriteJpeg(PathOf("at90.jpg"), "jpeg:90");
  WriteJpeg(PathOf("default.jpg"), "");
  // The tables tell the qualities apart.
  ASSERT_NE(QuantisationTables(Bytes("in.jpg")), QuantisationTables(Bytes("default.jpg")));
  ASSERT_NE(QuantisationTables(Bytes("in.jpg")), QuantisationTables(Bytes("at90.jpg")));
  struct Case {
    std::vector<std::string> options;
    std::string same_tables_as;
  };
  const std::vector<Case> cases = {
      {{}, "in.jpg"},
      {{"--compression", "jpeg:90"}, "at90.jpg"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::PrintToString(test.options));
    std::vector<std::string> args = {"render", "in.jpg", "out.jpg"};
    args.insert(args.end(), test.options.begin(), test.options.end());
    ASSERT_TRUE(Succeeded(Run(args)));
    EXPECT_EQ(QuantisationTables(Bytes("out.jpg")), QuantisationTables(Bytes(test.same_tables_as)));
  }
}

}  // namespace
}  // namespace tavik::renderer::test
