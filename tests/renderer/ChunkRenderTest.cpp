// A chunk of a sequence through the built executable: exactly its frames, each the same bytes as
// in a render of the whole sequence, and refusals that render nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

class Chunks : public RendererTest {
 protected:
  void SetUp() override {
    for (int frame = 1; frame <= 10; ++frame) {
      Write(Name("in", frame), PatternImage(9, 6, 4, OIIO::TypeDesc::UINT8, frame));
    }
  }
  static std::string Name(const std::string& stem, int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "%s.%04d.png", stem.c_str(), frame);
    return name;
  }
};

TEST_F(Chunks, SecondOfFourRendersFramesFourToSixAsTheWholeSequenceDoes) {
  // 10 frames in 4 chunks: 3, 3, 2 and 2 frames; the second is frames 4 to 6.
  ASSERT_TRUE(Succeeded(Run({"render", "in.#.png", "whole.#.png", "--frames", "1-10", "-q"})));
  const std::vector<std::string> before = folder_.Files();
  const RunResult result =
      Run({"render", "in.#.png", "part.#.png", "--frames", "1-10", "--chunk", "2/4"});
  ASSERT_EQ(result.status, 0) << result.err;

  std::vector<std::string> expected = before;
  for (int frame = 4; frame <= 6; ++frame) {
    expected.push_back(Name("part", frame));
    EXPECT_EQ(Bytes(Name("part", frame)), Bytes(Name("whole", frame))) << frame;
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_.Files(), expected);
  // Progress counts the chunk's own frames.
  EXPECT_NE(result.err.find("[1/3] frame 4: part.0004.png"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("[3/3] frame 6: part.0006.png"), std::string::npos) << result.err;
}

// An array job with more tasks than frames: the tasks past the last frame succeed, saying so.
TEST_F(Chunks, AChunkWithoutFramesSucceedsAndSaysSo) {
  const std::vector<std::string> files = folder_.Files();
  const RunResult empty =
      Run({"render", "in.#.png", "out.#.png", "--frames", "1-10", "--chunk", "11/11"});
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(empty.err,
            "tavikblur: chunk 11 of 11 has no frames: the 10 frames fill the first 10 chunks; "
            "nothing to render\n");
  EXPECT_EQ(folder_.Files(), files);
  // Still a refusal for what would be refused with frames to render.
  EXPECT_TRUE(FailedWith(Run({"render", "in.#.png", "out.#.png", "--frames", "1-10", "--chunk",
                              "12/12", "--amount", "-1"}),
                         2, "--amount"));
  const RunResult last =
      Run({"render", "in.#.png", "out.#.png", "--frames", "1-10", "--chunk", "10/11", "-q"});
  EXPECT_TRUE(Succeeded(last));
  EXPECT_TRUE(std::filesystem::exists(PathOf("out.0010.png")));
  EXPECT_EQ(folder_.Files().size(), files.size() + 1);
}

TEST_F(Chunks, RefusalsRenderNothing) {
  struct Case {
    std::vector<std::string> chunk;
    std::string message;
  };
  const Case cases[] = {
      {{"--frames", "1-10", "--chunk", "5/4"}, "--chunk 5/4: chunk 5 is outside 1..4"},
      // Frames found on disk may differ from one task to the next.
      {{"--chunk", "1/2"}, "--chunk needs the frames every task renders fixed: give --frames"},
      {{"--frames", "1-10", "--chunk", "one/4"}, "--chunk: 'one/4' is not a chunk"},
      // The test runs outside any Slurm job.
      {{"--frames", "1-10", "--chunk", "slurm"}, "--chunk slurm: SLURM_ARRAY_TASK_ID is not set"},
  };
  const std::vector<std::string> files = folder_.Files();
  for (const Case& c : cases) {
    std::vector<std::string> args = {"render", "in.#.png", "out.#.png"};
    args.insert(args.end(), c.chunk.begin(), c.chunk.end());
    EXPECT_TRUE(FailedWith(Run(args), 2, c.message)) << c.message;
    EXPECT_EQ(folder_.Files(), files) << c.message;
  }
  EXPECT_TRUE(FailedWith(Run({"render", "in.0001.png", "out.png", "--chunk", "1/1"}), 2,
                         "--chunk shares the frames of a sequence"));
  EXPECT_EQ(folder_.Files(), files);
}

}  // namespace
}  // namespace tavik::renderer::test
