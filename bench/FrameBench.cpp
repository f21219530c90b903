// Whole frames through the module's entry point and the in-process host, as the compositing host
// renders them: pre-render, smart render, world copy, pixel transfer in and out, and one
// repetition of both passes on six bands. Plain and fast passes are the same module with
// TAVIK_PASSES set or not, which the schedules read on every frame. 8-bit worlds of the bench
// frames: random colour, fully opaque or with about 30% transparent in irregular regions.
// The host is the production host the renderer runs: its handle memory is pooled across frames.
//
// Amount 500 runs one iteration per case; select a subset with --benchmark_filter, for example
// 'FrameBenchmark/frame:2160' or 'FrameBenchmark/.*amount:(5|50)/'.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "BenchFrame.h"
#include "blur/PassSet.h"
#include "host/EntryPoint.h"
#include "inprocess_host/InProcessHost.h"
#include "pipeline/ParamIndices.h"

namespace tavik::bench {
namespace {

using inprocess::HostWorld;
using inprocess::PixelDepth;

// The input world of a bench frame: alpha 255 where its mask is opaque, else 0.
HostWorld& InputWorld(std::int32_t width, std::int32_t height, bool masked) {
  static std::map<std::tuple<std::int32_t, std::int32_t, bool>, HostWorld> worlds;
  const auto key = std::make_tuple(width, height, masked);
  auto found = worlds.find(key);
  if (found != worlds.end()) return found->second;

  const BenchFrame& frame = Frame(width, height, masked);
  HostWorld world(PixelDepth::BITS_8, width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t p = static_cast<std::size_t>(y) * width + x;
      PF_Pixel8& pixel = world.At8(x, y);
      pixel.alpha = frame.mask[p] != 0 ? 255 : 0;
      pixel.red = static_cast<A_u_char>(frame.source[3 * p]);
      pixel.green = static_cast<A_u_char>(frame.source[3 * p + 1]);
      pixel.blue = static_cast<A_u_char>(frame.source[3 * p + 2]);
    }
  }
  return worlds.emplace(key, std::move(world)).first->second;
}

void FrameBenchmark(benchmark::State& state) {
  const bool full_hd = state.range(0) == 1080;
  const bool masked = state.range(1) != 0;
  const auto amount = static_cast<double>(state.range(2));
  const bool legacy = state.range(3) != 0;
  const bool fast = state.range(4) != 0;
  const std::int32_t width = full_hd ? 1920 : 3840;
  const std::int32_t height = full_hd ? 1080 : 2160;

  if (fast) {
    unsetenv("TAVIK_PASSES");
  } else {
    setenv("TAVIK_PASSES", "plain", 1);
  }
  HostWorld& in = InputWorld(width, height, masked);
  HostWorld out(PixelDepth::BITS_8, width, height);
  inprocess::FrameSetup frame;
  frame.input = &in;
  frame.output = &out;

  inprocess::InProcessHost host(entryPointFunc, inprocess::HostPolicy::PRODUCTION);
  if (host.GlobalSetup() != PF_Err_NONE || host.ParamsSetup() != PF_Err_NONE) {
    state.SkipWithError("the module refused setup");
    return;
  }
  host.Params().SetSlider(BLUR_REPEAT, 1);
  host.Params().SetCheckbox(BLUR_LEGACY, legacy ? 1 : 0);
  // An untimed frame of the same size first, so that timed frames find the host's pool filled;
  // amount 1 keeps it short.
  host.Params().SetFloat(BLUR_AMOUNT, 1.0);
  if (host.SmartFrame(frame) != PF_Err_NONE) {
    state.SkipWithError("the frame failed");
    return;
  }
  host.Params().SetFloat(BLUR_AMOUNT, amount);

  for (auto _ : state) {
    if (host.SmartFrame(frame) != PF_Err_NONE) {
      state.SkipWithError("the frame failed");
      break;
    }
    benchmark::ClobberMemory();
  }
  state.SetLabel(PassLevelName(SelectPassLevel()));
  unsetenv("TAVIK_PASSES");
}

std::vector<std::string> FrameArgs() { return {"frame", "masked", "amount", "legacy", "fast"}; }

BENCHMARK(FrameBenchmark)
    ->ArgNames(FrameArgs())
    ->ArgsProduct({{1080, 2160}, {0, 1}, {5, 50}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.2);

// A plain 4K frame at this amount takes seconds: one iteration each.
BENCHMARK(FrameBenchmark)
    ->ArgNames(FrameArgs())
    ->ArgsProduct({{1080, 2160}, {0, 1}, {500}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace tavik::bench
