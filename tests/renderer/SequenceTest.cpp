// Frame sequences: every frame rendered as a single image would be, one plain line per frame when
// the output is not a terminal, and a summary.
#include <gtest/gtest.h>

#include "renderer/ReferenceRender.h"
#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

class Sequences : public RendererTest {};

TEST_F(Sequences, RenderEveryFrameInTurnAcrossPatternSpellings) {
  const int frames[] = {8, 9, 10, 11};
  for (int i = 0; i < 4; ++i) {
    Write("shot." + std::to_string(frames[i]) + ".png",
          PatternImage(11, 6, 4, OIIO::TypeDesc::UINT8, i));
  }
  const RunResult result =
      Run({"render", "shot.%d.png", "blurred_#.png", "--frames", "8-11", "--repeat", "1", "-v"});
  ASSERT_EQ(result.status, 0) << result.err;

  Settings settings;
  settings.repeat = 1;
  for (int frame : frames) {
    char output[32];
    std::snprintf(output, sizeof output, "blurred_%04d.png", frame);
    const FileImage input = Read("shot." + std::to_string(frame) + ".png");
    EXPECT_TRUE(MatchesHostWorld(Read(output), ReferenceRender(input, settings))) << output;
    EXPECT_NE(result.out.find(std::string("wrote ") + output + " ("), std::string::npos)
        << result.out;
  }
  // Progress and the summary go to stderr, the list of files written to stdout.
  EXPECT_NE(result.err.find("[1/4] frame 8: blurred_0008.png  ("), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("[4/4] frame 11: blurred_0011.png  ("), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("rendered 4 frames in "), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find('\r'), std::string::npos) << "a progress bar outside a terminal";
  EXPECT_EQ(result.out.find("[1/4]"), std::string::npos) << result.out;
}

TEST_F(Sequences, AnOutputFrameNamingAnotherFramesInputIsRefusedBeforeAnythingRenders) {
  // Frame 1 of "f.%d1.png" is "f.11.png", the input of frame 11.
  for (int frame = 1; frame <= 11; ++frame) {
    Write("f." + std::to_string(frame) + ".png", PatternImage(5, 4, 4, OIIO::TypeDesc::UINT8));
  }
  const std::vector<std::string> files = folder_.Files();
  const std::string frame11 = Bytes("f.11.png");
  const RunResult result = Run({"render", "f.%d.png", "f.%d1.png", "--frames", "1-11"});
  EXPECT_TRUE(FailedWith(result, 2, "frame 1: OUTPUT 'f.11.png' is the input file of frame 11"));
  EXPECT_EQ(folder_.Files(), files);
  EXPECT_EQ(Bytes("f.11.png"), frame11);
}

}  // namespace
}  // namespace tavik::renderer::test
