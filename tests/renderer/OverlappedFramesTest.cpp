// Sequences and batches read the next frame and write the previous one while the module renders
// the current one: the files, what is printed and in which order, failures and interruptions
// must all be as when each frame is rendered on its own, one after the other.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

class OverlappedFrames : public RendererTest {
 protected:
  // Frame `frame` of "s.#.exr": a half RGBA pattern, different in every frame.
  void WriteFrame(int frame, int width = 40, int height = 24) {
    Write(FrameName("s", frame), PatternImage(width, height, 4, OIIO::TypeDesc::HALF, frame));
  }
  static std::string FrameName(const std::string& stem, int frame) {
    char name[64];
    std::snprintf(name, sizeof name, "%s.%04d.exr", stem.c_str(), frame);
    return name;
  }
  // `input` rendered on its own with `options`: its bytes and the description "-v" gives.
  std::pair<std::string, std::string> RenderAlone(const std::string& input,
                                                  const std::vector<std::string>& options) {
    std::vector<std::string> args = {"render", input, "alone.exr", "-v"};
    args.insert(args.end(), options.begin(), options.end());
    const RunResult result = Run(args);
    EXPECT_TRUE(Succeeded(result)) << input;
    const std::string prefix = "wrote alone.exr ";
    EXPECT_EQ(result.out.rfind(prefix, 0), 0u) << result.out;
    const std::string bytes = Bytes("alone.exr");
    std::filesystem::remove(PathOf("alone.exr"));
    return {bytes, result.out.substr(std::min(prefix.size(), result.out.size()))};
  }
  // No temporary file, nor anything else written by the renderer under a hidden name.
  void ExpectNoTemporaryFile() const {
    for (const std::string& name : folder_.Files()) {
      EXPECT_EQ(name.find(".tavikblur-"), std::string::npos) << name;
    }
  }
};

// Positions of `needles` in `text`, which must all be found, in this order.
::testing::AssertionResult InOrder(const std::string& text,
                                   const std::vector<std::string>& needles) {
  std::size_t from = 0;
  for (const std::string& needle : needles) {
    const std::size_t at = text.find(needle, from);
    if (at == std::string::npos) {
      return ::testing::AssertionFailure() << "[" << needle << "] not found in order in:\n" << text;
    }
    from = at + needle.size();
  }
  return ::testing::AssertionSuccess();
}

TEST_F(OverlappedFrames, SequencesAndBatchesWriteWhatSingleRendersWriteInTheSameOrder) {
  const int frames = 5;
  for (int frame = 1; frame <= frames; ++frame) WriteFrame(frame, 96, 54);
  std::filesystem::create_directory(PathOf("out"));
  const std::vector<std::string> options = {"--amount", "20", "--repeat", "3"};
  std::vector<std::pair<std::string, std::string>> alone;
  for (int frame = 1; frame <= frames; ++frame) {
    alone.push_back(RenderAlone(FrameName("s", frame), options));
  }

  struct Case {
    std::vector<std::string> args;
    std::string output_stem;  // outputs are output_stem.####.exr
  };
  const Case cases[] = {
      {{"render", "s.#.exr", "o.#.exr"}, "o"},
      {{"render", "s.#.exr", "o.#.exr", "--threads", "1"}, "o"},
      {{"render", "s.#.exr", "o.#.exr", "--threads", "3"}, "o"},
      {{"render", "s.0001.exr", "s.0002.exr", "s.0003.exr", "s.0004.exr", "s.0005.exr", "-o",
        "out"},
       "out/s"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("-v");
    const RunResult result = Run(args);
    ASSERT_EQ(result.status, 0) << result.err;
    std::string expected_out;
    std::vector<std::string> progress;
    for (int frame = 1; frame <= frames; ++frame) {
      const std::string output = FrameName(c.output_stem, frame);
      EXPECT_EQ(Bytes(output), alone[std::size_t(frame - 1)].first) << output;
      expected_out += "wrote " + output + " " + alone[std::size_t(frame - 1)].second;
      progress.push_back("[" + std::to_string(frame) + "/5] ");
      std::filesystem::remove(PathOf(output));
    }
    EXPECT_EQ(result.out, expected_out) << ::testing::PrintToString(args);
    EXPECT_TRUE(InOrder(result.err, progress)) << ::testing::PrintToString(args);
    ExpectNoTemporaryFile();
  }
}

// A frame that cannot be read, or cannot be written, in the middle of a sequence: reported for
// that frame as in a serial render, the frames before it complete, the frames after it not
// written unless --skip-bad-frames goes on.
TEST_F(OverlappedFrames, AFailedReadOrWriteMidSequenceIsThatFramesAlone) {
  struct Case {
    std::string failure;
    bool unwritable;  // frame 3 too large for the file size limit, rather than damaged
    std::string message;
  };
  const Case cases[] = {
      {"damaged input", false, "frame 3: cannot read 's.0003.exr'"},
      {"write fails", true, "frame 3: cannot write 'o.0003.exr'"},
  };
  // Uncompressed 40x24 half RGBA frames take about 8 kB; frame 3, 400x240, about 800 kB.
  const RunLimits limits{200 * 1024};
  const std::vector<std::string> options = {"--compression", "none"};
  std::vector<std::pair<std::string, std::string>> alone;
  for (int frame = 1; frame <= 5; ++frame) {
    WriteFrame(frame);
    alone.push_back(RenderAlone(FrameName("s", frame), options));
  }
  for (const Case& c : cases) {
    for (const bool skip : {false, true}) {
      SCOPED_TRACE(c.failure + (skip ? " with --skip-bad-frames" : ""));
      if (c.unwritable) {
        WriteFrame(3, 400, 240);
      } else {
        WriteFrame(3);
        const std::string whole = Bytes("s.0003.exr");
        WriteBytes("s.0003.exr", whole.substr(0, whole.size() * 2 / 3));
      }
      std::vector<std::string> args = {"render", "s.#.exr", "o.#.exr", "-v"};
      args.insert(args.end(), options.begin(), options.end());
      if (skip) args.push_back("--skip-bad-frames");
      const RunResult result = Run(args, limits);
      EXPECT_EQ(result.status, 1) << result.err;
      if (c.unwritable) {
        // The system's reason, as for a full disk.
        EXPECT_NE(result.err.find(c.message + ": "), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(" (File too large)"), std::string::npos) << result.err;
      }

      std::vector<int> written = {1, 2};
      if (skip) {
        written.insert(written.end(), {4, 5});
        EXPECT_TRUE(InOrder(result.err, {"[2/5] ", "tavikblur: skipped " + c.message, "[4/5] ",
                                         "[5/5] ", "rendered 4 frames in ", "  1 failed\n",
                                         "tavikblur: 1 of 5 frames failed: " + c.message}));
      } else {
        EXPECT_TRUE(InOrder(result.err, {"[2/5] ", "tavikblur: " + c.message}));
        EXPECT_NE(result.err.find("; stopped after 2 of 5 (--skip-bad-frames goes past it)\n"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.err.find("[3/5]"), std::string::npos) << result.err;
      }
      std::string expected_out;
      for (const int frame : written) {
        const std::string output = FrameName("o", frame);
        EXPECT_EQ(Bytes(output), alone[std::size_t(frame - 1)].first) << output;
        expected_out += "wrote " + output + " " + alone[std::size_t(frame - 1)].second;
      }
      EXPECT_EQ(result.out, expected_out);
      for (int frame = 1; frame <= 5; ++frame) {
        const bool expected = std::find(written.begin(), written.end(), frame) != written.end();
        EXPECT_EQ(std::filesystem::exists(PathOf(FrameName("o", frame))), expected) << frame;
        std::filesystem::remove(PathOf(FrameName("o", frame)));
      }
      ExpectNoTemporaryFile();
    }
  }
}

TEST_F(OverlappedFrames, CtrlCLeavesTheFramesItCountsCompleteAndNoPartialFile) {
  const int frames = 8;
  for (int frame = 1; frame <= frames; ++frame) WriteFrame(frame, 512, 512);
  const pid_t child = StartTavikblur(
      {"render", "s.#.exr", "o.#.exr", "--amount", "1000", "--repeat", "10"}, folder_.Path());
  // Interrupted once the first frame is in place, while later ones are read, rendered, written.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (StderrSoFar(folder_.Path()).find("[1/8] ") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(child, SIGINT);
  const RunResult result = FinishTavikblur(child, folder_.Path());
  ASSERT_EQ(result.status, 128 + SIGINT) << result.err;

  const std::string tail = " of 8 images (Ctrl-C); no partial file was left\n";
  const std::size_t note = result.err.rfind("tavikblur: stopped after ");
  ASSERT_NE(note, std::string::npos) << result.err;
  ASSERT_EQ(result.err.substr(result.err.size() - tail.size()), tail) << result.err;
  const int counted =
      std::stoi(result.err.substr(note + std::string("tavikblur: stopped after ").size()));
  EXPECT_GE(counted, 1);
  for (int frame = 1; frame <= frames; ++frame) {
    const std::string output = FrameName("o", frame);
    ASSERT_EQ(std::filesystem::exists(PathOf(output)), frame <= counted) << output;
    if (frame <= counted) {
      const FileImage written = Read(output);  // complete: a cut file does not read
      EXPECT_EQ(written.width, 512);
    }
  }
  ExpectNoTemporaryFile();
}

}  // namespace
}  // namespace tavik::renderer::test
