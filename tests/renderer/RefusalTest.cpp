// Every refusal: its exit status, its one-line message naming the value and what is allowed, and
// that it leaves no file behind and the inputs as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

constexpr int USAGE = 2;
constexpr int FAILURE = 1;

struct Refusal {
  std::vector<std::string> args;
  int status;
  std::string message;
};

class Refusals : public RendererTest {
 protected:
  // A texture with its MIP levels, which a render would shrink to its first level.
  void WriteMipmapped(const std::string& name) {
    OIIO::ImageSpec spec(8, 8, 4, OIIO::TypeDesc::HALF);
    spec.tile_width = spec.tile_height = 8;
    spec.attribute("textureformat", "Plain Texture");
    auto output = OIIO::ImageOutput::create(PathOf(name));
    const std::vector<float> pixels(8 * 8 * 4, 0.5f);
    bool written = output->open(PathOf(name), spec);
    for (int size = 8; size >= 1 && written; size /= 2) {
      if (size < 8) {
        spec.width = spec.height = spec.full_width = spec.full_height = size;
        written = output->open(PathOf(name), spec, OIIO::ImageOutput::AppendMIPLevel);
      }
      written = written && output->write_image(OIIO::TypeDesc::FLOAT, pixels.data());
    }
    ASSERT_TRUE(written && output->close()) << output->geterror();
  }

  // Each case fails with its status and one line naming the value and what is allowed, and
  // leaves no file behind and the inputs as they were.
  void ExpectEachRefused(const std::vector<Refusal>& cases) {
    const std::vector<std::string> files = folder_.Files();
    const std::string input_bytes = Bytes("in.png");
    for (const Refusal& c : cases) {
      const RunResult result = Run(c.args);
      EXPECT_TRUE(FailedWith(result, c.status, c.message)) << ::testing::PrintToString(c.args);
      EXPECT_EQ(folder_.Files(), files) << ::testing::PrintToString(c.args);
    }
    EXPECT_EQ(Bytes("in.png"), input_bytes);
  }

  void SetUp() override {
    Write("in.png", PatternImage(9, 7, 4, OIIO::TypeDesc::UINT8));
    Write("in.exr", PatternImage(9, 7, 4, OIIO::TypeDesc::FLOAT));
    Write("in.0001.png", PatternImage(9, 7, 4, OIIO::TypeDesc::UINT8));
    Write("in.0002.png", PatternImage(9, 7, 4, OIIO::TypeDesc::UINT8, 1));
    Write("aov.exr", PatternImage(9, 7, 5, OIIO::TypeDesc::FLOAT));
    WriteMipmapped("mip.exr");
    const std::string png = Bytes("in.png");
    WriteBytes("truncated.png", png.substr(0, png.size() / 2));
    WriteBytes("text.png", "not an image\n");
    std::filesystem::create_directory(PathOf("sub"));
    std::filesystem::create_symlink("in.png", PathOf("link.png"));
  }
};

// Inputs: missing, a folder, not an image, damaged, or MIP-mapped.
TEST_F(Refusals, InputsThatCannotBeRendered) {
  ExpectEachRefused({
      {{"render", "missing.png", "out.png"}, FAILURE, "input file 'missing.png' does not exist"},
      {{"render", "sub", "out.png"}, FAILURE, "input 'sub' is a folder"},
      {{"render", "text.png", "out.png"}, FAILURE, "cannot read 'text.png'"},
      {{"render", "truncated.png", "out.png"},
       FAILURE,
       "cannot read 'truncated.png': the image is truncated or damaged"},
      {{"render", "mip.exr", "out.exr"}, FAILURE, "part 0 holds MIP levels"},
  });
}

// Outputs: nowhere to go, no format, a format that would lose data, or an input.
TEST_F(Refusals, OutputsThatCannotBeWrittenOrWouldOverwriteAnInput) {
  ExpectEachRefused({
      {{"render", "in.png", "nowhere/out.png"}, FAILURE, "output folder 'nowhere' does not exist"},
      {{"render", "in.png", "in.png/out.png"}, FAILURE, "output folder 'in.png' is not a folder"},
      {{"render", "in.png", "out.xyz"},
       FAILURE,
       "cannot write 'out.xyz': no image format for its extension"},
      {{"render", "in.png", "out.jpg"},
       FAILURE,
       "cannot write 'out.jpg': the jpeg format has no alpha channel and alpha would be lost"},
      {{"render", "aov.exr", "out.png"},
       FAILURE,
       "cannot write 'out.png': the png format cannot hold the channels R,G,B,A,channel4"},
      {{"render", "in.png", "in.png"},
       USAGE,
       "OUTPUT 'in.png' is the input file 'in.png'; tavikblur never writes over its input"},
      {{"render", "in.png", "sub/../in.png"}, USAGE, "is the input file"},
      {{"render", "in.png", "link.png"}, USAGE, "OUTPUT 'link.png' is the input file 'in.png'"},
      {{"render", "link.png", "in.png"}, USAGE, "OUTPUT 'in.png' is the input file 'link.png'"},
  });
}

// Channels, parts, pixel types and alpha modes the file or the renderer does not have.
TEST_F(Refusals, ChannelsPartsAndPixelTypes) {
  ExpectEachRefused({
      {{"render", "in.png", "out.exr", "--alpha", "mask"},
       USAGE,
       "--alpha: 'in.png' has no channel 'mask'; its channels are R,G,B,A"},
      {{"render", "in.png", "out.exr", "--ch", "R,G"}, USAGE, "--ch: 'R,G' must name three"},
      {{"render", "in.png", "out.exr", "--subimage", "1"},
       USAGE,
       "--subimage: 'in.png' has 1 part, numbered 0 to 0, not 1"},
      {{"render", "in.png", "out.exr", "-d", "int7"},
       USAGE,
       "-d int7: 'int7' is not a pixel type; use uint8, uint16, half or float"},
      {{"render", "in.png", "out.exr", "--alpha-mode", "linear"},
       USAGE,
       "--alpha-mode: 'linear' is not allowed; use auto, straight or premultiplied"},
  });
}

// Parameters, with the ranges of the module's own definitions.
TEST_F(Refusals, ParametersOutsideTheModulesOwnRanges) {
  ExpectEachRefused({
      {{"render", "in.png", "out.png", "--amount", "0"},
       USAGE,
       "--amount: Blur Amount must be a number of pixels from 1 to 1000, not '0'"},
      {{"render", "in.png", "out.png", "--amount", "1000.5"}, USAGE, "from 1 to 1000"},
      {{"render", "in.png", "out.png", "--amount", "nan"}, USAGE, "not 'nan'"},
      {{"render", "in.png", "out.png", "--amount", "5px"}, USAGE, "not '5px'"},
      {{"render", "in.png", "out.png", "--smoothness", "0.5"},
       USAGE,
       "--smoothness: Blur Smoothness must be a percentage from 1 to 100, not '0.5'"},
      {{"render", "in.png", "out.png", "--smoothness", "101"}, USAGE, "from 1 to 100"},
      {{"render", "in.png", "out.png", "--repeat", "11"},
       USAGE,
       "--repeat: Number of Repeat must be a whole number from 1 to 10, not '11'"},
      {{"render", "in.png", "out.png", "--repeat", "2.5"}, USAGE, "not '2.5'"},
      {{"render", "in.png", "out.png", "--bias", "diagonal"},
       USAGE,
       "--bias: Bias Direction must be one of Vertical, Horizontal, not 'diagonal'"},
  });
}

// Render settings: the downsample factor, the classic command, file threads.
TEST_F(Refusals, RenderSettings) {
  ExpectEachRefused({
      {{"render", "in.png", "out.png", "--downsample", "1/0"},
       USAGE,
       "--downsample: '1/0' is not a downsample factor; write NUM/DEN"},
      {{"render", "in.png", "out.png", "--downsample", "2/1"}, USAGE, "1 <= NUM <= DEN"},
      {{"render", "in.exr", "out.exr", "--classic"},
       USAGE,
       "--classic renders 8-bit and 16-bit images only, and 'in.exr' holds float pixels"},
      {{"render", "in.png", "out.png", "--threads", "257"},
       USAGE,
       "--threads: '257' is not allowed; use a whole number from 1 to 256, or 0 for "
       "OpenImageIO's default"},
      {{"render", "in.png", "out.png", "--threads", "-1"}, USAGE, "--threads: '-1' is not"},
      {{"render", "in.png", "out.png", "--threads", "2.5"}, USAGE, "--threads: '2.5' is not"},
      {{"render", "in.png", "out.png", "--threads", "many"}, USAGE, "--threads: 'many' is not"},
  });
}

// Sequences: frame lists, missing frames, names without a frame field, outputs over inputs.
TEST_F(Refusals, SequencePlans) {
  ExpectEachRefused({
      {{"render", "in.#.png", "out.#.png", "--frames", "2..1"},
       USAGE,
       "--frames: '2..1' is not a frame list"},
      {{"render", "in.#.png", "out.#.png", "--frames", "1-3"},
       FAILURE,
       "frame 3: input file 'in.0003.png' does not exist"},
      {{"render", "in.#.png", "out.#.png", "--frames", "0-5x2"},
       FAILURE,
       "2 of 3 input files do not exist: in.0000.png, in.0004.png"},
      {{"render", "none.#.png", "out.#.png"}, FAILURE, "no files match 'none.#.png'"},
      {{"render", "in.png", "out.png", "--frames", "1-2"},
       USAGE,
       "--frames needs INPUT and OUTPUT with a frame number field"},
      {{"render", "in.#.png", "out.png", "--frames", "1-2"},
       USAGE,
       "OUTPUT 'out.png' has no frame number field while INPUT 'in.#.png' has one"},
      {{"render", "in.#.png", "in.@@@@.png", "--frames", "1-2"},
       USAGE,
       "frame 1: OUTPUT 'in.0001.png' is the input file of frame 1"},
  });
}

// The command line itself: missing operands, unknown or misspelt names.
TEST_F(Refusals, TheCommandLineItself) {
  ExpectEachRefused({
      {{"render", "in.png"}, USAGE, "OUTPUT is required"},
      {{"render", "in.png", "out.png", "--fast"},
       USAGE,
       "unknown option '--fast' (see tavikblur render --help)"},
      {{"render", "in.png", "out.png", "--amuont", "3"},
       USAGE,
       "unknown option '--amuont'; did you mean '--amount'?"},
      {{"render", "in.png", "out.png", "--repeat"}, USAGE, "--repeat"},
      {{"rendre", "in.png", "out.png"}, USAGE, "unknown command 'rendre'; did you mean 'render'?"},
      {{}, USAGE, "a command is required: render, demo or info"},
  });
}

TEST_F(Refusals, AFailedWriteLeavesAnExistingOutputAsItWas) {
  WriteBytes("out.jpg", "previous render");
  EXPECT_TRUE(FailedWith(Run({"render", "in.png", "out.jpg"}), FAILURE, "alpha would be lost"));
  EXPECT_EQ(Bytes("out.jpg"), "previous render");
}

TEST_F(Refusals, AFailedFrameKeepsTheFramesBeforeItAndWritesNothingAfter) {
  Write("seq.0001.png", PatternImage(9, 7, 4, OIIO::TypeDesc::UINT8));
  WriteBytes("seq.0002.png", Bytes("truncated.png"));
  Write("seq.0003.png", PatternImage(9, 7, 4, OIIO::TypeDesc::UINT8));
  const RunResult result = Run({"render", "seq.#.png", "done.#.png", "-q"});
  EXPECT_TRUE(FailedWith(result, FAILURE, "frame 2: cannot read 'seq.0002.png'"));
  EXPECT_TRUE(FailedWith(result, FAILURE, "; stopped after 1 of 3"));
  const std::vector<std::string> files = folder_.Files();
  EXPECT_NE(std::find(files.begin(), files.end(), "done.0001.png"), files.end());
  for (const std::string& name : files) {
    EXPECT_TRUE(name == "done.0001.png" || name.rfind("done.", 0) != 0) << name;
    EXPECT_EQ(name.find(".tavikblur-"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace tavik::renderer::test
