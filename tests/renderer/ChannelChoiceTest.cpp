// Which part, colour channels, alpha channel and association a render uses, as -n tells it before
// and -v after: the same words, and the choice a user expects (colour named with --ch keeps the
// file's alpha unless --alpha names another).
#include <OpenImageIO/imagebuf.h>
#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

// Eight pixels, numbered row by row, so pixel 2 is x = 2, y = 0.
constexpr int WIDTH = 4;
constexpr int HEIGHT = 2;

struct PartLayout {
  // The defaults let a case give only channel names for an unnamed float part.
  PartLayout(std::vector<std::string> channels, OIIO::TypeDesc format = OIIO::TypeDesc::FLOAT,
             std::string part = "")
      : names(std::move(channels)), type(format), name(std::move(part)) {}
  std::vector<std::string> names;
  OIIO::TypeDesc type;
  std::string name;  // of a part of a multi-part file
};

// Channel `c` of pixel `p`: distinct everywhere, alpha ("A", "fg.A") 0 at pixel 2 and 1
// elsewhere.
float Sample(const std::string& channel, int p, int c) {
  if (channel == "A" || channel == "fg.A") return p == 2 ? 0.0f : 1.0f;
  // Channel 4 of pixel 2 gives (10 + 12) % 13 = 9, so 0.0625 * 10 = 0.625. Values are sixteenths
  // from 0.0625 to 0.8125, which half and float hold exactly, so tests can compare them with ==.
  // Within one channel the eight pixels differ, as 5 and 13 share no factor.
  return 0.0625f * float(1 + (p * 5 + c * 3) % 13);
}

// Writes one subimage per layout. A failed ASSERT in here returns from this helper only, so the
// calling test carries on with the failure recorded.
void WriteParts(const std::string& path, const std::vector<PartLayout>& parts) {
  std::vector<OIIO::ImageSpec> specs;
  for (const PartLayout& part : parts) {
    OIIO::ImageSpec spec(WIDTH, HEIGHT, int(part.names.size()), part.type);
    spec.channelnames = part.names;
    // Only a channel named exactly "A" is marked; without one, channelindex gives -1,
    // OpenImageIO's value for no alpha. A layer's "fg.A" is therefore left for the renderer to
    // find by its name.
    spec.alpha_channel = spec.channelindex("A");
    if (!part.name.empty()) spec.attribute("name", part.name);
    specs.push_back(spec);
  }
  auto output = OIIO::ImageOutput::create(path);
  // All specs are handed over at the first open, because a multi-part EXR file needs every part's
  // header before any pixels. The loop then moves on to each later part with AppendSubimage.
  ASSERT_TRUE(output && output->open(path, int(specs.size()), specs.data())) << OIIO::geterror();
  for (std::size_t index = 0; index < parts.size(); ++index) {
    if (index > 0) {
      ASSERT_TRUE(output->open(path, specs[index], OIIO::ImageOutput::AppendSubimage));
    }
    std::vector<float> samples;
    for (int p = 0; p < WIDTH * HEIGHT; ++p) {
      // Channels vary fastest, the interleaved order write_image expects. Samples are passed as
      // float and converted to the part's own format on writing.
      for (std::size_t c = 0; c < parts[index].names.size(); ++c) {
        samples.push_back(Sample(parts[index].names[c], p, int(c)));
      }
    }
    ASSERT_TRUE(output->write_image(OIIO::TypeDesc::FLOAT, samples.data())) << output->geterror();
  }
  ASSERT_TRUE(output->close());
}

class ChannelChoice : public RendererTest {};

TEST_F(ChannelChoice, DryRunAndVerboseNameWhatRenders) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<PartLayout> parts;
    std::vector<std::string> options;
    std::string description;
  };
  const PartLayout aovs{{"R", "G", "B", "A", "diffuse.R", "diffuse.G", "diffuse.B", "mask"}};
  // Parts are counted from 0, so 'beauty', the second of two, is "part 1 of 2". The channel total
  // appears where the file holds more channels than the render uses: 8 against 4 in the layer
  // cases. Association follows the format, premultiplied for EXR and straight for PNG, unless
  // --alpha-mode overrides it.
  const Case cases[] = {
      {"the file's colour and alpha",
       "in.exr",
       {{{"R", "G", "B", "A"}, OIIO::TypeDesc::HALF}},
       {},
       "4x2 half, colour R,G,B, alpha A, premultiplied"},
      {"--ch naming a layer without alpha keeps the file's",
       "in.exr",
       {aovs},
       {"--ch", "diffuse.R,diffuse.G,diffuse.B"},
       "4x2 float, colour diffuse.R,diffuse.G,diffuse.B, alpha A, premultiplied; 8 channels"},
      {"--alpha names another",
       "in.exr",
       {aovs},
       {"--ch", "diffuse.R,diffuse.G,diffuse.B", "--alpha", "mask", "--alpha-mode", "straight"},
       "4x2 float, colour diffuse.R,diffuse.G,diffuse.B, alpha mask, straight; 8 channels"},
      {"a layer's own alpha",
       "in.exr",
       {{{"R", "G", "B", "A", "fg.R", "fg.G", "fg.B", "fg.A"}}},
       {"--ch", "fg.R,fg.G,fg.B"},
       "4x2 float, colour fg.R,fg.G,fg.B, alpha fg.A, premultiplied; 8 channels"},
      {"the first part with colour of two",
       "in.exr",
       {{{"Z"}, OIIO::TypeDesc::FLOAT, "depth"},
        {{"R", "G", "B", "A"}, OIIO::TypeDesc::HALF, "beauty"}},
       {},
       "4x2 half, part 1 of 2 'beauty', colour R,G,B, alpha A, premultiplied"},
      {"grey and alpha, straight in PNG",
       "in.png",
       {{{"Y", "A"}, OIIO::TypeDesc::UINT8}},
       {},
       "4x2 uint8, colour Y, alpha A, straight"},
      {"no alpha",
       "in.tif",
       {{{"R", "G", "B"}, OIIO::TypeDesc::UINT16}},
       {},
       "4x2 uint16, colour R,G,B, no alpha (opaque)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteParts(PathOf(c.file), c.parts);
    // The output takes the input's extension, so in.png renders to out.png and the format stays
    // the same.
    const std::string output = "out" + c.file.substr(c.file.rfind('.'));
    std::vector<std::string> args = {"render", c.file, output};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // A copy, so that -n does not carry over into the real render below.
    std::vector<std::string> dry = args;
    dry.push_back("-n");
    const RunResult planned = Run(dry);
    EXPECT_TRUE(Succeeded(planned));
    EXPECT_EQ(planned.out,
              "would render " + c.file + " -> " + output + " (" + c.description + ")\n");
    args.push_back("-v");
    const RunResult rendered = Run(args);
    EXPECT_TRUE(Succeeded(rendered));
    // The same description string is expected after the render as before it, so the plan and the
    // result cannot drift apart.
    EXPECT_EQ(rendered.out, "wrote " + output + " (" + c.description + ")\n");
  }
}

TEST_F(ChannelChoice, ColourNamedWithChKeepsTheRegionsOfTheFilesAlpha) {
  WriteParts(PathOf("in.exr"), {{{"R", "G", "B", "A", "diffuse.R", "diffuse.G", "diffuse.B"}}});
  ASSERT_TRUE(Succeeded(Run(
      {"render", "in.exr", "out.exr", "--ch", "diffuse.R,diffuse.G,diffuse.B", "--amount", "3"})));
  OIIO::ImageBuf out(PathOf("out.exr"));
  ASSERT_TRUE(out.read()) << out.geterror();
  // Looked up by name in the output, whose channel order need not be the one written. The 4 passed
  // to Sample below is the channel's position in the list given to WriteParts.
  const int red = out.spec().channelindex("diffuse.R");
  // Pixel 2 is transparent: its colour stays; its opaque neighbours blur.
  EXPECT_EQ(out.getchannel(2, 0, 0, red), Sample("diffuse.R", 2, 4));
  // Pixel 1 was written as 0.3125 and is opaque. Without this check, a render that changed nothing
  // would pass too.
  EXPECT_NE(out.getchannel(1, 0, 0, red), Sample("diffuse.R", 1, 4));
}

TEST_F(ChannelChoice, ColourChannelsCannotIncludeTheAlpha) {
  WriteParts(PathOf("in.exr"), {{{"R", "G", "B", "A"}}});
  EXPECT_TRUE(FailedWith(Run({"render", "in.exr", "out.exr", "--ch", "R,G,A"}), 2,
                         "--ch: channel 'A' of 'in.exr' is its alpha; name another alpha with "
                         "--alpha"));
  // The choice is refused before an output is created, so the folder still holds the input alone.
  EXPECT_EQ(folder_.Files(), std::vector<std::string>{"in.exr"});
}

}  // namespace
}  // namespace tavik::renderer::test
