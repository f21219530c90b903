// A render ended by SIGTERM (a scheduler cancelling the job, `kill`) says it was terminated, not
// interrupted by Ctrl-C, ends with the status of that signal (143) and leaves no partial file.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "renderer/RendererFixture.h"

namespace tavik::renderer::test {
namespace {

TEST_F(RendererTest, SigtermIsReportedAsATerminationAndLeavesNoPartialFile) {
  for (int frame = 1; frame <= 3; ++frame) {
    Write("s.000" + std::to_string(frame) + ".exr",
          PatternImage(1024, 1024, 4, OIIO::TypeDesc::HALF, frame));
  }
  const pid_t child = StartTavikblur(
      {"render", "s.#.exr", "o.#.exr", "--amount", "1000", "--repeat", "10"}, folder_.Path());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (StderrSoFar(folder_.Path()).find("[1/3]") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(child, SIGTERM);
  const RunResult result = FinishTavikblur(child, folder_.Path());
  EXPECT_EQ(result.status, 143) << result.err;
  const std::string tail = " of 3 images (terminated); no partial file was left\n";
  ASSERT_GE(result.err.size(), tail.size()) << result.err;
  EXPECT_EQ(result.err.substr(result.err.size() - tail.size()), tail) << result.err;
  EXPECT_EQ(result.err.find("Ctrl-C"), std::string::npos) << result.err;
  for (const std::string& name : folder_.Files()) {
    EXPECT_EQ(name.find(".tavikblur-"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace tavik::renderer::test
