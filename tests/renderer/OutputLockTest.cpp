// Renders of the same output at once, and after one was killed: --no-clobber keeps a file another
// render wrote while this one ran, and a killed render's temporary file is reported by the next
// render of that output and removed once its process has ended.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

std::string ThisHost() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

// The number of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class OutputLock : public RendererTest {};

TEST_F(OutputLock, AKilledRendersTemporaryFileIsReportedAndRemovedOnceItsProcessEnded) {
  Write("in.png", PatternImage(9, 7, 4, OIIO::TypeDesc::UINT8));
  const std::string ended =
      ".out.tavikblur-" + ThisHost() + "-" + std::to_string(EndedProcess()) + ".png";
  const std::string elsewhere = ".out.tavikblur-node-17-4242.png";
  WriteBytes(ended, "half a file");
  WriteBytes(elsewhere, "half a file");

  // A dry run says what it would remove and removes nothing.
  RunResult result = Run({"render", "in.png", "out.png", "-n"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(Contains(
      result.err, "tavikblur: note: would remove '" + ended + "', left by a render that ended"))
      << result.err;
  EXPECT_TRUE(std::filesystem::exists(PathOf(ended)));

  result = Run({"render", "in.png", "out.png"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(Contains(result.err, "tavikblur: note: removed '" + ended +
                                       "', left by a render that ended (process "))
      << result.err;
  // Another machine's process cannot be asked whether it still runs: reported, kept.
  EXPECT_TRUE(Contains(result.err, "tavikblur: note: '" + elsewhere +
                                       "' is a temporary file of a render on node-17 (process "
                                       "4242)"))
      << result.err;
  EXPECT_EQ(folder_.Files(), (std::vector<std::string>{elsewhere, "in.png", "out.png"}));
  EXPECT_EQ(Read("out.png").width, 9);
}

// An output appears while the render of it runs (a second renderer finished it first): with
// --no-clobber the other render's file stays, and the run says so. When frame 1 is reported
// done, frame 3 has been checked and read ahead, and renders once frame 2 has.
TEST_F(OutputLock, NoClobberKeepsAFileWrittenWhileTheRenderRan) {
  for (int frame = 1; frame <= 3; ++frame) {
    Write("s.000" + std::to_string(frame) + ".exr",
          PatternImage(1024, 1024, 4, OIIO::TypeDesc::HALF, frame));
  }
  const pid_t child = StartTavikblur(
      {"render", "s.#.exr", "o.#.exr", "--no-clobber", "--amount", "1000", "--repeat", "10"},
      folder_.Path());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!Contains(StderrSoFar(folder_.Path()), "[1/3]") &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  WriteBytes("o.0003.exr", "the other render's file");
  const RunResult result = FinishTavikblur(child, folder_.Path());
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(Contains(result.err,
                       "frame 3: warning: 'o.0003.exr' was written by another process "
                       "while this render ran; kept it (--no-clobber)"))
      << result.err;
  EXPECT_EQ(Bytes("o.0003.exr"), "the other render's file");
  EXPECT_EQ(Read("o.0002.exr").width, 1024);
  for (const std::string& name : folder_.Files()) {
    EXPECT_EQ(name.find(".tavikblur-"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace tavik::renderer::test
