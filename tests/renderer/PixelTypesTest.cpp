// -d as oiiotool takes it: a type for every channel, CHANNEL=TYPE for one, both together; the
// types each channel holds are read back from the written file's header. Narrowed IDs and types
// a format replaced are warned about; a bad type, an unknown channel and per-channel types a
// format cannot store are refused, leaving no file.
#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

constexpr int WIDTH = 9;
constexpr int HEIGHT = 5;
// An ID a float holds and half does not: half steps by 2 from 2048 to 4096, and 3001 lies
// halfway between 3000 and 3002, so it rounds to the even mantissa, 3000.
constexpr float ID = 3001.0f;

// An opaque float R,G,B,A image with an ID channel.
void WriteWithId(const std::string& path) {
  OIIO::ImageSpec spec(WIDTH, HEIGHT, 5, OIIO::TypeDesc::FLOAT);
  spec.channelnames = {"R", "G", "B", "A", "id"};
  spec.alpha_channel = 3;
  std::vector<float> pixels;
  for (int pixel = 0; pixel < WIDTH * HEIGHT; ++pixel) {
    const float level = static_cast<float>(pixel % 7) / 8.0f;
    pixels.insert(pixels.end(), {level, 0.5f, 1.0f - level, 1.0f, ID});
  }
  auto output = OIIO::ImageOutput::create(path);
  ASSERT_TRUE(output && output->open(path, spec));
  ASSERT_TRUE(output->write_image(OIIO::TypeDesc::FLOAT, pixels.data()));
  ASSERT_TRUE(output->close());
}

struct StoredTypes {
  std::string format;              // as OpenImageIO reads the file back
  std::vector<std::string> types;  // in the order read back
  float id = 0.0f;                 // the first pixel's fifth channel
};

StoredTypes ReadTypes(const std::string& path) {
  StoredTypes stored;
  auto input = OIIO::ImageInput::open(path);
  EXPECT_TRUE(input) << OIIO::geterror();
  if (!input) return stored;
  const OIIO::ImageSpec& spec = input->spec();
  stored.format = input->format_name();
  for (int channel = 0; channel < spec.nchannels; ++channel) {
    stored.types.emplace_back(spec.channelformat(channel).c_str());
  }
  std::vector<float> pixels(spec.image_pixels() * std::size_t(spec.nchannels));
  EXPECT_TRUE(input->read_image(0, 0, 0, spec.nchannels, OIIO::TypeDesc::FLOAT, pixels.data()));
  stored.id = pixels.size() > 4 ? pixels[4] : 0.0f;
  return stored;
}

class PixelTypes : public RendererTest {
 protected:
  void SetUp() override { WriteWithId(PathOf("in.exr")); }
};

struct TypeCase {
  std::vector<std::string> options;
  std::string output;
  std::vector<std::string> types;     // R, G, B, A, id
  float id;                           // the ID read back: 3001 kept, 3000 once in half
  std::vector<std::string> warnings;  // one line of stderr contains each; none when empty
};

TEST_F(PixelTypes, EachChannelGetsTheTypeAskedForOrTheNearestTheFormatHolds) {
  const std::vector<TypeCase> cases = {
      // A type for every channel with the ID kept whole; the last -d of each kind wins.
      {{"-d", "uint8", "-d", "half", "-d", "id=half", "-d", "id=float"},
       "out.exr",
       {"half", "half", "half", "half", "float"},
       ID,
       {}},
      // The ID alone narrowed: warned, naming it.
      {{"-d", "id=half"},
       "out.exr",
       {"float", "float", "float", "float", "half"},
       3000.0f,
       {"-d narrows the float channel id to half"}},
      // OpenEXR holds no 8-bit channels: half, as oiiotool writes it, said; the ID narrowed too.
      {{"-d", "uint8"},
       "out.exr",
       {"half", "half", "half", "half", "half"},
       3000.0f,
       {"the openexr format holds no uint8 channels; R,G,B,A,id were written as half",
        "-d narrows the float channel id to half"}},
  };
  for (const TypeCase& test : cases) {
    SCOPED_TRACE(test.output + " " + ::testing::PrintToString(test.options));
    std::filesystem::remove(PathOf(test.output));
    std::vector<std::string> args = {"render", "in.exr", test.output};
    args.insert(args.end(), test.options.begin(), test.options.end());
    const RunResult result = Run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    const StoredTypes stored = ReadTypes(PathOf(test.output));
    EXPECT_EQ(stored.types, test.types);
    EXPECT_EQ(stored.id, test.id);
    if (test.warnings.empty()) {
      EXPECT_EQ(result.err, "");
    }
    for (const std::string& warning : test.warnings) {
      EXPECT_NE(result.err.find(warning), std::string::npos) << result.err;
    }
  }
}

// Float colour above 1 into an integer type is clipped, and the user is told so.
TEST_F(PixelTypes, IntegerTypesClipFloatColourWithAWarning) {
  OIIO::ImageSpec spec(WIDTH, HEIGHT, 4, OIIO::TypeDesc::FLOAT);
  spec.alpha_channel = 3;
  std::vector<float> bright;
  for (int pixel = 0; pixel < WIDTH * HEIGHT; ++pixel) {
    bright.insert(bright.end(), {1.5f, 0.5f, 0.25f, 1.0f});
  }
  auto output = OIIO::ImageOutput::create(PathOf("bright.exr"));
  ASSERT_TRUE(output && output->open(PathOf("bright.exr"), spec));
  ASSERT_TRUE(output->write_image(OIIO::TypeDesc::FLOAT, bright.data()));
  ASSERT_TRUE(output->close());

  const RunResult result = Run({"render", "bright.exr", "out.tif", "-d", "uint16"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("values outside 0..1 were clipped to fit uint16 samples"),
            std::string::npos)
      << result.err;
  const StoredTypes stored = ReadTypes(PathOf("out.tif"));
  EXPECT_EQ(stored.types, (std::vector<std::string>{"uint16", "uint16", "uint16", "uint16"}));
}

TEST_F(PixelTypes, BadTypesUnknownChannelsAndTypesAFormatCannotMixAreRefused) {
  struct Refusal {
    std::vector<std::string> options;
    std::string output;
    int status;
    std::string message;
  };
  const std::vector<Refusal> refusals = {
      {{"-d", "int7"},
       "out.exr",
       2,
       "-d int7: 'int7' is not a pixel type; use uint8, uint16, half or float"},
      {{"-d", "id=double"}, "out.exr", 2, "-d id=double: 'double' is not a pixel type"},
      {{"-d", "=half"}, "out.exr", 2, "-d =half: name the channel before '='"},
      {{"-d", "half", "-d", "Z=float"},
       "out.exr",
       2,
       "-d Z=float: the input has no channel 'Z'; its channels are R,G,B,A,id"},
      {{"-d", "half", "-d", "id=float"},
       "out.tif",
       1,
       "cannot write 'out.tif': the tiff format stores one pixel type for every channel, and its "
       "channels would be float (id) and half (R,G,B,A); give one type with -d TYPE"},
      // One type for all does not make TIFF keep the ID's name: the conversion still refuses.
      {{"-d", "uint16"},
       "out.tif",
       1,
       "cannot write 'out.tif': the tiff format keeps no channel names, and id would read back "
       "as channel4; write OpenEXR to keep its name"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(::testing::PrintToString(refusal.options));
    std::vector<std::string> args = {"render", "in.exr", refusal.output};
    args.insert(args.end(), refusal.options.begin(), refusal.options.end());
    EXPECT_TRUE(FailedWith(Run(args), refusal.status, refusal.message));
    EXPECT_EQ(folder_.Files(), std::vector<std::string>{"in.exr"});
  }
}

}  // namespace
}  // namespace tavik::renderer::test
