// One frame through the frame runner in C++, as a front end renders a frame in its own memory: the
// figure beside which scripts/bench-python.sh sets tavikblur.blur() of the same frame. The frame
// is the raw float32 RGBA file TAVIK_BENCH_FRAME names (rows top-down, no header), of
// TAVIK_BENCH_WIDTH x TAVIK_BENCH_HEIGHT pixels, written by bench/python_blur.py, so that both
// render the same pixels; it renders at the effect's defaults into an output allocated once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "runner/FrameRunner.h"

namespace tavik::bench {
namespace {

int Dimension(const char* variable) {
  const char* value = std::getenv(variable);
  return value == nullptr ? 0 : std::atoi(value);
}

void RunnerFrame(benchmark::State& state) {
  const int width = Dimension("TAVIK_BENCH_WIDTH");
  const int height = Dimension("TAVIK_BENCH_HEIGHT");
  const char* path = std::getenv("TAVIK_BENCH_FRAME");
  if (path == nullptr || width < 1 || height < 1) {
    state.SkipWithError("set TAVIK_BENCH_FRAME, TAVIK_BENCH_WIDTH and TAVIK_BENCH_HEIGHT");
    return;
  }
  const std::size_t samples =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  std::vector<float> input(samples);
  std::vector<float> output(samples);
  std::ifstream file(path, std::ios::binary);
  if (!file.read(reinterpret_cast<char*>(input.data()),
                 static_cast<std::streamsize>(samples * sizeof(float)))) {
    state.SkipWithError((std::string("cannot read the frame from ") + path).c_str());
    return;
  }
  runner::FrameRunner instance;
  const runner::MemoryFrame in =
      runner::PackedFrame(input.data(), width, height, 4, runner::SampleDepth::FLOAT32);
  const runner::MemoryFrame out =
      runner::PackedFrame(output.data(), width, height, 4, runner::SampleDepth::FLOAT32);
  const runner::EffectSettings defaults;
  // An untimed frame first, so that timed frames find the host's pool filled and the output's
  // pages mapped, as a front end's frames after its first do.
  instance.Render(in, out, defaults, runner::AlphaAssociation::STRAIGHT);
  for (auto _ : state) {
    instance.Render(in, out, defaults, runner::AlphaAssociation::STRAIGHT);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(RunnerFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

}  // namespace
}  // namespace tavik::bench
