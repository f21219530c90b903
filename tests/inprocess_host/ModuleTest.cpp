// The in-process host driving the real module through a whole instance's life: every command
// answers as the module promises and leaves the ledger clean.
#include <gtest/gtest.h>

#include <string>

#include "host/EntryPoint.h"
#include "inprocess_host/InProcessHost.h"
#include "support/Printers.h"

namespace tavik::inprocess {
namespace {

// Drives the real entry point through set-up, the parameter UI update, the about text and
// rendering, once for each pixel depth, and checks the ledger between stages. The input is a
// colour ramp whose alpha is 0 where x + y is a multiple of 5 and 255 elsewhere, and that alpha
// must reach the output unchanged. Set-up has to succeed before anything else runs, so those steps
// are asserted.
HostWorld OpaqueRamp(PixelDepth depth, A_long width, A_long height, A_long padding) {
  HostWorld world(depth, width, height, padding);
  for (A_long y = 0; y < height; ++y) {
    for (A_long x = 0; x < width; ++x) {
      const double v = (x * 37 + y * 11) % 256;
      world.Set(x, y, {(x + y) % 5 == 0 ? 0.0 : 255.0, v, 255 - v, (v * 3) / 4});
    }
  }
  return world;
}

class ModuleLife : public ::testing::TestWithParam<PixelDepth> {};

TEST_P(ModuleLife, EveryCommandLeavesTheLedgerClean) {
  InProcessHost host(entryPointFunc);
  ASSERT_EQ(host.GlobalSetup(), PF_Err_NONE);
  ASSERT_EQ(host.ParamsSetup(), PF_Err_NONE);
  EXPECT_EQ(host.NumParams(), 6);
  EXPECT_EQ(host.Params().Count(), 6);
  ASSERT_EQ(host.UpdateParamsUI(), PF_Err_NONE);
  EXPECT_EQ(host.Aegp().Flags(2), AEGP_DynStreamFlag_HIDDEN);
  std::string about;
  ASSERT_EQ(host.About(&about), PF_Err_NONE);
  EXPECT_FALSE(about.empty());
  EXPECT_TRUE(host.HostLedger().Clean()) << host.HostLedger().Report();

  HostWorld input = OpaqueRamp(GetParam(), 23, 17, 8);
  // The padding differs from the input's 8, so the two row strides differ. Stepping through one
  // world with the other's stride would land on wrong pixels or in the padding.
  HostWorld output(GetParam(), 23, 17, 12);
  FrameSetup frame;
  frame.input = &input;
  frame.output = &output;
  ASSERT_EQ(host.SmartFrame(frame), PF_Err_NONE);
  EXPECT_TRUE(host.HostLedger().Clean()) << host.HostLedger().Report();
  EXPECT_EQ(host.HostLedger().CountOf("checkout_layer_pixels"), 1u);
  EXPECT_TRUE(input.PaddingIntact());
  EXPECT_TRUE(output.PaddingIntact());
  for (A_long y = 0; y < 17; ++y) {
    for (A_long x = 0; x < 23; ++x) EXPECT_EQ(output.Get(x, y).alpha, input.Get(x, y).alpha);
  }
  // After Effects hands 32-bit float frames to smart rendering only, so the classic render is
  // tried just for 8 and 16 bits.
  if (GetParam() != PixelDepth::BITS_32) {
    ASSERT_EQ(host.Render(frame), PF_Err_NONE);
    EXPECT_TRUE(host.HostLedger().Clean()) << host.HostLedger().Report();
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, ModuleLife,
                         ::testing::Values(PixelDepth::BITS_8, PixelDepth::BITS_16,
                                           PixelDepth::BITS_32));

}  // namespace
}  // namespace tavik::inprocess
