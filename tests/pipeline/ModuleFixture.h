// A module instance on the in-process host, driven through entryPointFunc, with the parameter
// values a test names and frames with a recognisable pattern.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/EntryPoint.h"
#include "inprocess_host/InProcessHost.h"
#include "pipeline/ParamIndices.h"
#include "support/AskedPassLevel.h"
#include "support/Printers.h"
#include "support/WorldCompare.h"

namespace tavik {

using inprocess::FrameSetup;
using inprocess::HostWorld;
using inprocess::InProcessHost;
using inprocess::PixelDepth;
using inprocess::PixelValue;

struct Params {
  double amount = 5.0;
  PF_Fixed smoothness = 100 << 16;
  A_long repeat = 2;
  A_long bias = 1;
  A_long legacy = 0;
};

// Which pixels of a pattern frame are transparent.
using Transparency = std::function<bool(A_long x, A_long y)>;

inline bool NoneTransparent(A_long, A_long) { return false; }

// Integer channel values that every depth holds exactly (0..255), with structure in both
// directions; transparent pixels get alpha 0 and keep a colour of their own.
inline HostWorld PatternWorld(PixelDepth depth, A_long width, A_long height,
                              const Transparency& transparent = NoneTransparent, A_long padding = 0,
                              inprocess::RowOrder order = inprocess::RowOrder::TOP_DOWN) {
  HostWorld world(depth, width, height, padding, order);
  const double opaque = depth == PixelDepth::BITS_8    ? 255
                        : depth == PixelDepth::BITS_16 ? 32768
                                                       : 1.0;
  for (A_long y = 0; y < height; ++y) {
    for (A_long x = 0; x < width; ++x) {
      world.Set(
          x, y,
          PixelValue{transparent(x, y) ? 0.0 : opaque, double((x * 37 + y * 91) % 256),
                     double((x * x + 3 * y) % 200), double((255 - 11 * x + 7 * y * y) & 255)});
    }
  }
  return world;
}

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::SkipUnlessAskedPassLevelRuns();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_EQ(host_.GlobalSetup(), PF_Err_NONE);
    ASSERT_EQ(host_.ParamsSetup(), PF_Err_NONE);
    SetParams(Params{});
    host_.HostLedger().ClearCalls();
  }

  // After every command the module holds nothing of the host's and misused nothing.
  void TearDown() override {
    EXPECT_TRUE(host_.HostLedger().Clean()) << host_.HostLedger().Report();
  }

  void SetParams(const Params& p) {
    host_.Params().SetFloat(BLUR_AMOUNT, p.amount);
    host_.Params().SetFixed(BLUR_SMOOTHNESS, p.smoothness);
    host_.Params().SetSlider(BLUR_REPEAT, p.repeat);
    host_.Params().SetPopup(BLUR_BIAS, p.bias);
    host_.Params().SetCheckbox(BLUR_LEGACY, p.legacy);
  }

  FrameSetup Frame(HostWorld& input, HostWorld& output) {
    FrameSetup frame;
    frame.input = &input;
    frame.output = &output;
    return frame;
  }

  // Pre-render, then smart render with a fresh call log; answers the smart render's result.
  PF_Err SmartRender(const FrameSetup& frame) {
    const PF_Err pre = host_.SmartPreRender(frame);
    EXPECT_EQ(pre, PF_Err_NONE);
    host_.HostLedger().ClearCalls();
    return host_.SmartRender(frame);
  }

  // Blurs `input` through smart render into a fresh world of the same shape.
  HostWorld SmartBlur(HostWorld& input, const FrameSetup* base = nullptr) {
    HostWorld output(input.Shape());
    FrameSetup frame = base != nullptr ? *base : FrameSetup{};
    frame.input = &input;
    frame.output = &output;
    EXPECT_EQ(SmartRender(frame), PF_Err_NONE);
    return output;
  }

  std::vector<std::string> CallNames() { return host_.HostLedger().CallNames(); }

  InProcessHost host_{entryPointFunc};
};

using test::SamePixels;

}  // namespace tavik
