// Whole frames of both modes at every depth, with the plain and the fast passes, rendered by one
// instance alone and then by several instances on concurrent host threads. The module keeps no
// state between calls and its band threads share only read-only inputs, so every concurrent
// frame must have the bits of the same frame rendered alone. Under the tsan preset this is also
// the ThreadSanitizer's workload: band runs, schedules and instances that run at the same time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "pipeline/ModuleFixture.h"
#include "support/AskedPassLevel.h"

namespace tavik {
namespace {

struct FrameCase {
  bool legacy;
  PixelDepth depth;
  A_long bias;
};

const FrameCase CASES[] = {
    {false, PixelDepth::BITS_8, 1},  {false, PixelDepth::BITS_16, 2},
    {false, PixelDepth::BITS_32, 1}, {true, PixelDepth::BITS_8, 2},
    {true, PixelDepth::BITS_16, 1},  {true, PixelDepth::BITS_32, 2},
};

// Transparent diagonal stripes cut both rows and columns; the size leaves a remainder band.
bool Stripe(A_long x, A_long y) { return (x + 2 * y) % 9 == 0; }

struct Rendered {
  std::vector<unsigned char> bytes;
  bool ledger_clean = false;
  std::string report;
};

Rendered RenderAlone(const FrameCase& c) {
  InProcessHost host(entryPointFunc);
  Rendered result;
  if (host.GlobalSetup() != PF_Err_NONE || host.ParamsSetup() != PF_Err_NONE) return result;
  host.Params().SetFloat(BLUR_AMOUNT, c.legacy ? 4.0 : 7.0);
  host.Params().SetFixed(BLUR_SMOOTHNESS, 60 << 16);
  host.Params().SetSlider(BLUR_REPEAT, 3);
  host.Params().SetPopup(BLUR_BIAS, c.bias);
  host.Params().SetCheckbox(BLUR_LEGACY, c.legacy ? 1 : 0);
  HostWorld input = PatternWorld(c.depth, 41, 29, Stripe);
  HostWorld output(input.Shape());
  FrameSetup frame;
  frame.input = &input;
  frame.output = &output;
  if (host.SmartFrame(frame) != PF_Err_NONE) return result;
  for (A_long y = 0; y < output.Height(); ++y) {
    const unsigned char* row = output.Row(y);
    result.bytes.insert(result.bytes.end(), row,
                        row + output.Width() * inprocess::PixelSize(output.Depth()));
  }
  result.ledger_clean = host.HostLedger().Clean();
  result.report = host.HostLedger().Report();
  return result;
}

class ConcurrentInstances : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    setenv("TAVIK_PASSES", GetParam(), 1);
    test::SkipUnlessAskedPassLevelRuns();
  }
  void TearDown() override { unsetenv("TAVIK_PASSES"); }
};

TEST_P(ConcurrentInstances, RenderTheBitsOfAnInstanceAlone) {
  std::vector<Rendered> alone;
  for (const FrameCase& c : CASES) {
    alone.push_back(RenderAlone(c));
    ASSERT_TRUE(alone.back().ledger_clean) << alone.back().report;
    ASSERT_FALSE(alone.back().bytes.empty());
  }

  // Three host threads, each with its own instance, each rendering every case twice in its own
  // order, so that different modes and depths overlap in time.
  constexpr int THREADS = 3;
  std::vector<std::vector<Rendered>> results(THREADS);
  std::vector<std::thread> threads;
  threads.reserve(THREADS);
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([t, &results] {
      for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < std::size(CASES); ++i) {
          const std::size_t pick = (i + static_cast<std::size_t>(t) * 2) % std::size(CASES);
          results[t].push_back(RenderAlone(CASES[pick]));
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < THREADS; ++t) {
    for (std::size_t n = 0; n < results[t].size(); ++n) {
      const std::size_t pick =
          (n % std::size(CASES) + static_cast<std::size_t>(t) * 2) % std::size(CASES);
      const Rendered& r = results[t][n];
      EXPECT_TRUE(r.ledger_clean) << "thread " << t << " frame " << n << ": " << r.report;
      EXPECT_EQ(r.bytes, alone[pick].bytes)
          << "thread " << t << " frame " << n << " (case " << pick << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PassLevels, ConcurrentInstances,
                         ::testing::Values("plain", "avx2", "avx512"));

}  // namespace
}  // namespace tavik
