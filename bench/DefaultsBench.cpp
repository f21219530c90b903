// A whole 3840x2160 float frame at the effect's default settings (amount 5, two repetitions)
// through the entry point and the production host the renderer runs, beside the same
// repetitions' passes alone on blocks like the module's work buffers: the difference is what a
// frame costs beyond its passes (pre-render, the host's world copy, work buffers, copy-in and
// write-back). Opaque and with about 30% transparent; the passes are the ones the schedules
// select.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "BenchFrame.h"
#include "blur/CurrentPlan.h"
#include "blur/Kernels.h"
#include "blur/PassSet.h"
#include "host/EntryPoint.h"
#include "inprocess_host/InProcessHost.h"
#include "inprocess_host/LargeBlock.h"
#include "pipeline/BandRun.h"
#include "pipeline/BandTable.h"

namespace tavik::bench {
namespace {

using inprocess::HostWorld;
using inprocess::PixelDepth;

constexpr std::int32_t WIDTH = 3840;
constexpr std::int32_t HEIGHT = 2160;
constexpr float DEFAULT_AMOUNT = 5.0f;
constexpr std::int32_t DEFAULT_REPEAT = 2;

void FillFloatWorld(const BenchFrame& frame, HostWorld& world) {
  for (std::int32_t y = 0; y < frame.height; ++y) {
    for (std::int32_t x = 0; x < frame.width; ++x) {
      const std::size_t p = static_cast<std::size_t>(y) * frame.width + x;
      world.AtFloat(x, y) = {frame.mask[p] != 0 ? 1.0f : 0.0f, frame.source[3 * p] / 255.0f,
                             frame.source[3 * p + 1] / 255.0f, frame.source[3 * p + 2] / 255.0f};
    }
  }
}

void DefaultFrameThroughHost(benchmark::State& state) {
  const bool masked = state.range(0) != 0;
  const BenchFrame& frame = Frame(WIDTH, HEIGHT, masked);
  HostWorld input(PixelDepth::BITS_32, WIDTH, HEIGHT);
  HostWorld output(PixelDepth::BITS_32, WIDTH, HEIGHT);
  FillFloatWorld(frame, input);
  inprocess::FrameSetup setup;
  setup.input = &input;
  setup.output = &output;

  // Parameters stay at their defaults; an untimed first frame fills the host's pool, as every
  // frame after a sequence's first finds it.
  inprocess::InProcessHost host(entryPointFunc, inprocess::HostPolicy::PRODUCTION);
  if (host.GlobalSetup() != PF_Err_NONE || host.ParamsSetup() != PF_Err_NONE ||
      host.SmartFrame(setup) != PF_Err_NONE) {
    state.SkipWithError("the module refused the frame");
    return;
  }
  for (auto _ : state) {
    if (host.SmartFrame(setup) != PF_Err_NONE) {
      state.SkipWithError("the frame failed");
      break;
    }
    benchmark::ClobberMemory();
  }
  state.SetLabel(PassLevelName(SelectPassLevel()));
}

// A copy of `values` in a block such as the host lends the module for a work buffer: aligned to a
// huge page and advised as huge pages. The passes alone walk the same kind of memory as the
// module's: on small pages the column passes miss the address cache far more often.
template <typename T>
struct WorkBlock {
  template <typename Values>
  explicit WorkBlock(const Values& values)
      : bytes(inprocess::AllocateBlock(values.size() * sizeof(T), inprocess::BlockUse::WORK)) {
    if (bytes) std::memcpy(bytes.get(), values.data(), values.size() * sizeof(T));
  }
  T* Data() const { return reinterpret_cast<T*>(bytes.get()); }
  inprocess::BlockBytes bytes;
};

void DefaultFramePassesAlone(benchmark::State& state) {
  const bool masked = state.range(0) != 0;
  const BenchFrame& frame = Frame(WIDTH, HEIGHT, masked);
  const WorkBlock<float> plane_a(frame.source);
  const WorkBlock<float> plane_b(frame.source);
  const WorkBlock<std::uint8_t> mask(frame.mask);
  if (!plane_a.bytes || !plane_b.bytes || !mask.bytes) {
    state.SkipWithError("no memory for the work buffers");
    return;
  }
  const CurrentPlan plan(DEFAULT_AMOUNT, DEFAULT_REPEAT);
  std::vector<float> taps(static_cast<std::size_t>(plan.TapsCount()));
  const PassSet passes = SelectPasses();
  const BandTable rows = MakeBandTable(HEIGHT);
  const BandTable columns = MakeBandTable(WIDTH);
  const PassBuffers a_to_b{mask.Data(), plane_a.Data(), plane_b.Data(), taps.data(), WIDTH, HEIGHT};
  const PassBuffers b_to_a{mask.Data(), plane_b.Data(), plane_a.Data(), taps.data(), WIDTH, HEIGHT};

  for (auto _ : state) {
    for (std::int32_t i = 0; i < plan.RepetitionCount(); ++i) {
      const CurrentRepetition repetition = plan.Repetition(i);
      BuildCurrentKernel(taps.data(), repetition.r, repetition.radius);
      RunCurrentBands(passes.current_row, rows, a_to_b, repetition.radius);
      RunCurrentBands(passes.current_column, columns, b_to_a, repetition.radius);
    }
    benchmark::ClobberMemory();
  }
  state.SetLabel(PassLevelName(SelectPassLevel()));
}

// Both sides alike, so that their figures compare.
void OpaqueAndMasked(benchmark::internal::Benchmark* side) {
  side->ArgNames({"masked"})
      ->DenseRange(0, 1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinTime(0.5);
}

BENCHMARK(DefaultFrameThroughHost)->Apply(OpaqueAndMasked);
BENCHMARK(DefaultFramePassesAlone)->Apply(OpaqueAndMasked);

}  // namespace
}  // namespace tavik::bench
