// Stereo and multi-view files: tavikblur renders one view of a file, so a file of several views
// is refused with a line naming them until --view picks one; the view picked is blurred and every
// other view comes back bit for bit.
#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

// These sizes appear again in the expected descriptions as "6x3 float", so a change here must be
// made there too.
constexpr int WIDTH = 6;
constexpr int HEIGHT = 3;

// Every part's samples by "part/channel".
using Stored = std::map<std::string, std::vector<float>>;

// The alpha channel is looked up by the bare name "A". For the part that holds both views this is
// index 3, the left view's alpha, while right.A is marked by nothing but its name.
OIIO::ImageSpec PartSpec(const std::vector<std::string>& names) {
  OIIO::ImageSpec spec(WIDTH, HEIGHT, int(names.size()), OIIO::TypeDesc::FLOAT);
  spec.channelnames = names;
  spec.alpha_channel = spec.channelindex("A");
  return spec;
}

// Opaque colour that varies from pixel to pixel, so that any blur changes it.
std::vector<float> Samples(const OIIO::ImageSpec& spec) {
  std::vector<float> samples;
  for (int p = 0; p < WIDTH * HEIGHT; ++p) {
    for (int c = 0; c < spec.nchannels; ++c) {
      const std::string& name = spec.channelnames[std::size_t(c)];
      const bool alpha = name == "A" || name == "right.A";
      // Multiples of 1/32 up to 28/32 are exact in float, so samples can be compared with plain
      // equality. Pixel 1 of channel 0 gives 7 % 29 = 7, or 0.21875. Neighbouring pixels differ by
      // 7 modulo 29 and so are never equal.
      samples.push_back(alpha ? 1.0f : 0.03125f * float((p * 7 + c * 5) % 29));
    }
  }
  return samples;
}

void WriteParts(const std::string& path, const std::vector<OIIO::ImageSpec>& specs) {
  auto output = OIIO::ImageOutput::create(path);
  // A multi-part file declares the specs of all its parts in this first open, which also makes
  // part 0 current. Appending therefore starts at index 1, and parts must be written in the order
  // of the specs.
  ASSERT_TRUE(output && output->open(path, int(specs.size()), specs.data())) << OIIO::geterror();
  for (std::size_t index = 0; index < specs.size(); ++index) {
    if (index > 0) {
      ASSERT_TRUE(output->open(path, specs[index], OIIO::ImageOutput::AppendSubimage));
    }
    ASSERT_TRUE(output->write_image(OIIO::TypeDesc::FLOAT, Samples(specs[index]).data()));
  }
  ASSERT_TRUE(output->close());
}

Stored ReadParts(const std::string& path) {
  Stored stored;
  auto input = OIIO::ImageInput::open(path);
  EXPECT_TRUE(input) << OIIO::geterror();
  // The seek fails past the last part, which ends the loop. EXPECT_TRUE does not stop the
  // function, so the test of input keeps a failed open from being dereferenced; the result is then
  // an empty map.
  for (int part = 0; input && input->seek_subimage(part, 0); ++part) {
    const OIIO::ImageSpec spec = input->spec();
    std::vector<float> samples(spec.image_pixels() * std::size_t(spec.nchannels));
    EXPECT_TRUE(
        input->read_image(part, 0, 0, spec.nchannels, OIIO::TypeDesc::FLOAT, samples.data()));
    for (int c = 0; c < spec.nchannels; ++c) {
      std::vector<float>& channel =
          stored[std::to_string(part) + "/" + spec.channelnames[std::size_t(c)]];
      for (std::size_t p = 0; p < spec.image_pixels(); ++p) {
        // Samples are interleaved by pixel: with 9 channels, channel 4 of pixel 2 is at 2 * 9 + 4
        // = 22.
        channel.push_back(samples[p * std::size_t(spec.nchannels) + std::size_t(c)]);
      }
    }
  }
  return stored;
}

class Views : public RendererTest {};

TEST_F(Views, AFileOfSeveralViewsRendersTheViewPickedAndKeepsTheOthers) {
  struct Case {
    const char* what;
    std::vector<OIIO::ImageSpec> parts;
    std::string right_description;
    std::vector<std::string> right_channels;  // "part/channel", the others stay as stored
  };
  // Both views share this part: unprefixed channels belong to the first view listed in multiView,
  // left, and the right view's carry its name as a prefix. Z lies outside the colour and alpha of
  // either view, so it must come back unchanged.
  OIIO::ImageSpec one_part =
      PartSpec({"R", "G", "B", "A", "right.R", "right.G", "right.B", "right.A", "Z"});
  const char* names[] = {"left", "right"};
  one_part.attribute("multiView", OIIO::TypeDesc(OIIO::TypeDesc::STRING, 2), names);
  std::vector<OIIO::ImageSpec> per_view = {PartSpec({"R", "G", "B", "A"}),
                                           PartSpec({"R", "G", "B", "A"})};
  // With one part per view the channel names repeat, so the view attribute tells the parts apart.
  // The part name is also expected in the description, as 'right'.
  for (std::size_t view = 0; view < 2; ++view) {
    per_view[view].attribute("name", names[view]);
    per_view[view].attribute("view", names[view]);
  }
  const Case cases[] = {
      {"views in one part",
       {one_part},
       "6x3 float, view right, colour right.R,right.G,right.B, alpha right.A, premultiplied; 9 "
       "channels",
       {"0/right.R", "0/right.G", "0/right.B"}},
      {"one part per view",
       per_view,
       "6x3 float, part 1 of 2 'right', view right, colour R,G,B, alpha A, premultiplied",
       {"1/R", "1/G", "1/B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites in.exr, so the folder starts with that one file.
    WriteParts(PathOf("in.exr"), c.parts);
    EXPECT_TRUE(FailedWith(Run({"render", "in.exr", "out.exr"}), 2,
                           "'in.exr' holds the views left, right, and tavikblur renders one view "
                           "of a file; pick it with --view NAME (e.g. --view left)"));
    EXPECT_TRUE(FailedWith(Run({"render", "in.exr", "out.exr", "--view", "centre"}), 2,
                           "--view: 'in.exr' has no view 'centre'; its views are left, right"));
    // Both refusals must come before any output is created. This also relies on the previous case
    // having removed its out.exr.
    EXPECT_EQ(folder_.Files(), std::vector<std::string>{"in.exr"});

    const RunResult rendered = Run({"render", "in.exr", "out.exr", "--view", "right", "-v"});
    EXPECT_TRUE(Succeeded(rendered));
    EXPECT_EQ(rendered.out, "wrote out.exr (" + c.right_description + ")\n");
    const Stored before = ReadParts(PathOf("in.exr"));
    const Stored after = ReadParts(PathOf("out.exr"));
    // Equal sizes, together with at() throwing on a missing key, prove that the output has exactly
    // the input's parts and channels, with none added, dropped or renamed.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [channel, samples] : before) {
      // The picked view's alpha is not in right_channels, so it too is held to exact equality, as
      // are Z and the left view.
      const bool blurred = std::find(c.right_channels.begin(), c.right_channels.end(), channel) !=
                           c.right_channels.end();
      if (blurred) {
        EXPECT_NE(after.at(channel), samples) << channel << " blurred";
      } else {
        EXPECT_EQ(after.at(channel), samples) << channel << " as stored";
      }
    }
    std::filesystem::remove(PathOf("out.exr"));
  }
  // A single part with neither multiView nor view attributes: even a plausible name such as left
  // is refused, rather than ignored.
  WriteParts(PathOf("plain.exr"), {PartSpec({"R", "G", "B", "A"})});
  EXPECT_TRUE(FailedWith(Run({"render", "plain.exr", "out.exr", "--view", "left"}), 2,
                         "--view: 'plain.exr' holds no views; leave out --view"));
}

}  // namespace
}  // namespace tavik::renderer::test
