// One masked pass over a whole frame, six bands on the machine's threads, as the schedules run
// it: plain against the best fast form. A plain pass whose frame would take too long runs on
// the first rows (columns) only; `frame_scale` is the factor (by taps) that takes its time to
// the whole frame, and `pixel_taps` counts the taps of the whole frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchFrame.h"
#include "blur/Kernels.h"
#include "blur/PassSet.h"
#include "pipeline/BandRun.h"
#include "pipeline/BandTable.h"

namespace tavik::bench {
namespace {

constexpr double PLAIN_TAP_BUDGET = 3e8;

void PassBenchmark(benchmark::State& state) {
  const bool full_hd = state.range(0) == 1080;
  const bool masked = state.range(1) != 0;
  const auto radius = static_cast<std::int32_t>(state.range(2));
  const bool legacy = state.range(3) != 0;
  const bool columns = state.range(4) != 0;
  const bool fast = state.range(5) != 0;

  BenchFrame& frame = Frame(full_hd ? 1920 : 3840, full_hd ? 1080 : 2160, masked);
  const PassLevel level = fast ? SelectPassLevel() : PassLevel::PLAIN;
  const PassSet passes = PassesFor(level);

  std::vector<float> taps(legacy ? 2 * radius + 1 : radius + 1);
  if (legacy) {
    const auto amount = static_cast<float>(radius);
    BuildSymmetricKernel(taps.data(), radius, amount * amount * 0.33333334f);
  } else {
    BuildCurrentKernel(taps.data(), static_cast<float>(radius), radius);
  }

  const std::int32_t lines = columns ? frame.width : frame.height;
  const std::int32_t along = columns ? frame.height : frame.width;
  const std::int32_t run = fast ? lines : LinesWithinBudget(lines, along, radius, PLAIN_TAP_BUDGET);
  const BandTable bands = MakeBandTable(run);
  const PassBuffers buffers{frame.mask.data(), frame.source.data(), frame.destination.data(),
                            taps.data(),       frame.width,         frame.height};

  for (auto _ : state) {
    if (!legacy) {
      RunCurrentBands(columns ? passes.current_column : passes.current_row, bands, buffers, radius);
    } else if (columns) {
      RunLegacyColumnBands(passes.legacy_column, bands, buffers, radius);
    } else {
      RunLegacyRowBands(passes.legacy_row, bands, buffers, radius);
    }
    benchmark::ClobberMemory();
  }

  const double frame_taps = PassTaps(frame, radius, columns, lines);
  state.counters["pixel_taps"] = frame_taps;
  state.counters["frame_scale"] = frame_taps / PassTaps(frame, radius, columns, run);
  state.SetLabel(PassLevelName(level));
}

BENCHMARK(PassBenchmark)
    ->ArgNames({"frame", "masked", "radius", "legacy", "column", "fast"})
    ->ArgsProduct({{1080, 2160}, {0, 1}, {0, 5, 50, 500}, {0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.2);

}  // namespace
}  // namespace tavik::bench
