// Frame sequences: every frame rendered as a single image would be, one plain line per frame when
// the output is not a terminal, and a summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "renderer/ReferenceRender.h"
#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

class Sequences : public RendererTest {};

TEST_F(Sequences, RenderEveryFrameInTurnAcrossPatternSpellings) {
  // The range crosses from one digit to two: %d leaves numbers unpadded, so the inputs run from
  // shot.8.png to shot.11.png, while # pads to four digits in the outputs.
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
  // Listing and bytes are taken before the run, so that the checks below catch a file added or
  // removed as well as a change to the input at risk.
  const std::vector<std::string> files = folder_.Files();
  const std::string frame11 = Bytes("f.11.png");
  // Of the outputs f.11.png, f.21.png up to f.111.png only the first is also an input, and only
  // because the range reaches frame 11. The clash ends with status 2, where a missing input file
  // ends with 1 further down.
  const RunResult result = Run({"render", "f.%d.png", "f.%d1.png", "--frames", "1-11"});
  EXPECT_TRUE(FailedWith(result, 2, "frame 1: OUTPUT 'f.11.png' is the input file of frame 11"));
  EXPECT_EQ(folder_.Files(), files);
  EXPECT_EQ(Bytes("f.11.png"), frame11);
}

// Which frames a command renders, from --frames, the name or the disk, as oiiotool takes them.
TEST_F(Sequences, FramesComeFromListsStepsNamesAndTheDisk) {
  // Frames 0 and 6 have no file, which gives the scan of the disk its gaps. %04d counts the minus
  // sign in the width, so frame -2 is p.-002.png.
  for (const int frame : {-2, -1, 1, 2, 3, 4, 5, 7}) {
    char name[32];
    std::snprintf(name, sizeof name, "p.%04d.png", frame);
    Write(name, PatternImage(5, 4, 4, OIIO::TypeDesc::UINT8, frame + 3));
  }
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> written;
  };
  // The step in 1-5x2 picks 1, 3 and 5. In 1-3y2 it picks 1 and 3, and what is rendered is the
  // rest, frame 2. -2--1 runs from -2 to -1. The names have to stand in the order folder_.Files()
  // lists them, as both vectors are compared whole: o.-001.png comes before o.-002.png although -2
  // is the lower frame.
  const Case cases[] = {
      {{"p.#.png", "o.#.png", "--frames", "1-5x2"}, {"o.0001.png", "o.0003.png", "o.0005.png"}},
      {{"p.#.png", "o.#.png", "--frames", "2,7"}, {"o.0002.png", "o.0007.png"}},
      {{"p.#.png", "o.#.png", "--frames", "-2--1"}, {"o.-001.png", "o.-002.png"}},
      {{"p.1-3y2#.png", "o.#.png"}, {"o.0002.png"}},  // frames written in the name: the others
      // Every frame on disk, gaps and negative frames included.
      {{"p.#.png", "o.#.png"},
       {"o.-001.png", "o.-002.png", "o.0001.png", "o.0002.png", "o.0003.png", "o.0004.png",
        "o.0005.png", "o.0007.png"}},
  };
  // The outputs of the last case stay on disk and are read after the loop, so that case has to
  // render frame 7.
  for (const Case& c : cases) {
    // Outputs left by the case before would otherwise be counted as written by this one; the
    // inputs start with "p." and stay.
    for (const std::string& name : folder_.Files()) {
      if (name.rfind("o.", 0) == 0) std::filesystem::remove(PathOf(name));
    }
    // -q keeps progress and summary off stderr, which Succeeded() requires to be empty.
    std::vector<std::string> args{"render", "-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_TRUE(Succeeded(Run(args))) << ::testing::PrintToString(c.args);
    std::vector<std::string> written;
    for (const std::string& name : folder_.Files()) {
      if (name.rfind("o.", 0) == 0) written.push_back(name);
    }
    EXPECT_EQ(written, c.written) << ::testing::PrintToString(c.args);
  }
  // A frame's output holds that frame's render.
  EXPECT_TRUE(
      MatchesHostWorld(Read("o.0007.png"), ReferenceRender(Read("p.0007.png"), Settings{})));

  // A folder whose name holds '%' is scanned as written.
  std::filesystem::create_directory(PathOf("take 50%"));
  Write("take 50%/p.-001.png", PatternImage(5, 4, 4, OIIO::TypeDesc::UINT8));
  Write("take 50%/p.0012.png", PatternImage(5, 4, 4, OIIO::TypeDesc::UINT8));
  // Without --frames, frames -1 and 12 are found by listing the folder. The '%' before the slash
  // must not be taken for the start of a pattern such as %d.
  ASSERT_TRUE(Succeeded(Run({"render", "-q", "take 50%/p.#.png", "take 50%/o.#.png"})));
  EXPECT_TRUE(std::filesystem::exists(PathOf("take 50%/o.-001.png")));
  EXPECT_TRUE(std::filesystem::exists(PathOf("take 50%/o.0012.png")));
}

TEST_F(Sequences, BadFramesAreSkippedOnRequestAndListedInTheSummary) {
  Write("s.0001.png", PatternImage(5, 4, 4, OIIO::TypeDesc::UINT8));
  // This file exists but holds no image, so frame 2 fails when it is read, whereas frame 4 has no
  // file at all; the summary must give each its own reason.
  WriteBytes("s.0002.png", "not an image");
  Write("s.0003.png", PatternImage(5, 4, 4, OIIO::TypeDesc::UINT8, 1));
  // Frame 4 is missing: skipped too, as oiiotool skips it.
  const std::vector<std::string> args = {"render",   "s.#.png", "o.#.png",
                                         "--frames", "1-4",     "--skip-bad-frames"};
  const RunResult result = Run(args);
  // Skipping lets the other frames finish but does not make the run a success.
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("skipped frame 2: cannot read 's.0002.png'"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("skipped frame 4: input file 's.0004.png' does not exist"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("rendered 2 frames in "), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("2 of 4 frames failed: frame 2: cannot read"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("; frame 4: input file 's.0004.png' does not exist"), std::string::npos)
      << result.err;
  const std::vector<std::string> files = folder_.Files();
  EXPECT_EQ(std::count(files.begin(), files.end(), "o.0001.png"), 1);
  EXPECT_EQ(std::count(files.begin(), files.end(), "o.0002.png"), 0);
  EXPECT_EQ(std::count(files.begin(), files.end(), "o.0003.png"), 1);
  // Three inputs and two outputs: the failed frames leave nothing behind.
  EXPECT_EQ(files.size(), 5u);

  std::vector<std::string> dry = args;
  dry.push_back("-n");
  const RunResult planned = Run(dry);
  EXPECT_NE(planned.out.find("would skip frame 4: input file 's.0004.png' does not exist\n"),
            std::string::npos)
      << planned.out;
  // Without the option a missing frame stops the run before anything renders.
  std::filesystem::remove(PathOf("o.0001.png"));
  EXPECT_TRUE(FailedWith(Run({"render", "s.#.png", "o.#.png", "--frames", "1-4"}), 1,
                         "frame 4: input file 's.0004.png' does not exist"));
  // The first run's o.0001.png was removed above, so its absence now shows that frame 1, though
  // readable, was not rendered: the missing frame 4 was found first.
  EXPECT_FALSE(std::filesystem::exists(PathOf("o.0001.png")));
}

TEST_F(Sequences, NoClobberResumesAndDryRunWritesNothing) {
  Write("s.0001.png", PatternImage(5, 4, 4, OIIO::TypeDesc::UINT8));
  Write("s.0002.png", PatternImage(5, 4, 4, OIIO::TypeDesc::UINT8, 1));
  // Text instead of an image, so that a render into this output would show.
  WriteBytes("o.0001.png", "kept");

  const RunResult dry = Run({"render", "s.#.png", "o.#.png", "-n"});
  EXPECT_TRUE(Succeeded(dry));
  // The whole of stdout is compared, so frame order and line ends count. Frame 1 is planned
  // although its output exists, as --no-clobber is not given here.
  EXPECT_EQ(dry.out,
            "would render s.0001.png -> o.0001.png (5x4 uint8, colour R,G,B, alpha A, straight)\n"
            "would render s.0002.png -> o.0002.png (5x4 uint8, colour R,G,B, alpha A, straight)\n");
  EXPECT_EQ(Bytes("o.0001.png"), "kept");
  EXPECT_EQ(folder_.Files().size(), 3u);

  const RunResult resumed = Run({"render", "s.#.png", "o.#.png", "--no-clobber"});
  EXPECT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_EQ(Bytes("o.0001.png"), "kept");
  EXPECT_TRUE(
      MatchesHostWorld(Read("o.0002.png"), ReferenceRender(Read("s.0002.png"), Settings{})));
  EXPECT_NE(resumed.err.find("1 skipped (output exists)"), std::string::npos) << resumed.err;
}

TEST_F(Sequences, SeveralInputsGoIntoAFolderAndLiteralSignsNeedWildcardOff) {
  std::filesystem::create_directory(PathOf("out"));
  std::filesystem::create_directory(PathOf("take#2"));
  Write("a.png", PatternImage(5, 4, 4, OIIO::TypeDesc::UINT8));
  Write("take#2/b@.png", PatternImage(5, 4, 4, OIIO::TypeDesc::UINT8, 1));
  // --wildcardoff makes # and @ plain characters rather than frame patterns. Only the file name of
  // an input is kept in the output folder: take#2/b@.png becomes out/b@.png.
  const RunResult result =
      Run({"render", "a.png", "take#2/b@.png", "-o", "out", "--wildcardoff", "-q"});
  ASSERT_TRUE(Succeeded(result));
  EXPECT_TRUE(MatchesHostWorld(Read("out/a.png"), ReferenceRender(Read("a.png"), Settings{})));
  EXPECT_TRUE(
      MatchesHostWorld(Read("out/b@.png"), ReferenceRender(Read("take#2/b@.png"), Settings{})));
}

TEST_F(Sequences, RepeatedOptionsTakeTheLastValueAndQuietPrintsNothing) {
  Write("in.png", PatternImage(9, 6, 4, OIIO::TypeDesc::UINT8));
  const RunResult result =
      Run({"render", "in.png", "out.png", "--repeat", "5", "--repeat", "1", "-q"});
  ASSERT_TRUE(Succeeded(result));
  // Succeeded() has already found stderr empty, so with this check -q is held to silence on both
  // streams.
  EXPECT_EQ(result.out, "");
  Settings settings;
  settings.repeat = 1;
  EXPECT_TRUE(MatchesHostWorld(Read("out.png"), ReferenceRender(Read("in.png"), settings)));
}

}  // namespace
}  // namespace tavik::renderer::test
