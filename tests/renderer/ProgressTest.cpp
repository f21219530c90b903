// Progress output: a bar redrawn in place on a terminal that ends on its own line, also when a
// failure interrupts it; plain lines elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "renderer/sequences/Heartbeat.h"
#include "renderer/sequences/Progress.h"

namespace tavik::renderer {
namespace {

TEST(Progress, TerminalBarRedrawsInPlaceAndEndsItsLine) {
  std::ostringstream out;
  Progress progress(2, true, out);
  progress.FrameDone(1, "frame 1: a.png");
  EXPECT_EQ(out.str().find('\n'), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\r[###############               ] 1/2"), std::string::npos)
      << out.str();
  progress.FrameDone(2, "frame 2: b.png");
  EXPECT_NE(out.str().find("\r[##############################] 2/2"), std::string::npos)
      << out.str();
  EXPECT_EQ(out.str().back(), '\n');
  progress.Interrupt();  // nothing left part-drawn
  progress.Finish(2);
  EXPECT_NE(out.str().find("\nrendered 2 frames in "), std::string::npos) << out.str();
}

TEST(Progress, AnInterruptedBarLetsTheMessageStartOnItsOwnLine) {
  std::ostringstream out;
  Progress progress(3, true, out);
  progress.FrameDone(1, "frame 1: a.png");
  progress.Interrupt();
  const std::string text = out.str();
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST(Progress, OutsideATerminalEachFrameIsOnePlainLine) {
  std::ostringstream out;
  Progress progress(2, false, out);
  progress.FrameDone(1, "frame 7: a.png");
  progress.Interrupt();
  progress.FrameDone(2, "frame 8: b.png");
  progress.Finish(1);
  const std::string text = out.str();
  EXPECT_EQ(text.rfind("[1/2] frame 7: a.png  (", 0), 0u) << text;
  EXPECT_NE(text.find(" s left)\n[2/2] frame 8: b.png  ("), std::string::npos) << text;
  EXPECT_NE(text.find("rendered 1 frame in "), std::string::npos) << text;
}

TEST(Heartbeat, ShowsTheElapsedTimeWhileAFrameRendersAndStopsWithIt) {
  std::ostringstream out;
  {
    const Heartbeat heartbeat(&out, "long.exr", 0.02, 0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  const std::string text = out.str();
  EXPECT_EQ(text.rfind("tavikblur: rendering long.exr: ", 0), 0u) << text;
  EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 2) << text;
  std::ostringstream quick;
  { const Heartbeat heartbeat(&quick, "quick.exr", 5.0, 5.0); }
  EXPECT_EQ(quick.str(), "") << "a frame that ends early shows nothing";
}

}  // namespace
}  // namespace tavik::renderer
