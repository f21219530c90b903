// OpenCV's separable filter on the same frame (three interleaved float channels), with the same
// 2r + 1 taps in one direction and a single tap in the other, on two threads: the peer of one
// opaque pass (TAVIK_BENCH_THREADS sets another count). Large radii run on the first rows
// (columns); `frame_scale` restores the frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "BenchFrame.h"
#include "blur/Kernels.h"

namespace tavik::bench {
namespace {

constexpr double TAP_BUDGET = 2e9;

void OpenCvSepFilter(benchmark::State& state) {
  const bool full_hd = state.range(0) == 1080;
  const auto radius = static_cast<std::int32_t>(state.range(1));
  const bool columns = state.range(2) != 0;
  const char* threads = std::getenv("TAVIK_BENCH_THREADS");
  cv::setNumThreads(threads ? std::atoi(threads) : 2);

  BenchFrame& frame = Frame(full_hd ? 1920 : 3840, full_hd ? 1080 : 2160, false);
  const std::int32_t lines = columns ? frame.width : frame.height;
  const std::int32_t along = columns ? frame.height : frame.width;
  const std::int32_t run = LinesWithinBudget(lines, along, radius, TAP_BUDGET);

  cv::Mat whole(frame.height, frame.width, CV_32FC3, frame.source.data());
  const cv::Mat source =
      columns ? whole(cv::Rect(0, 0, run, frame.height)) : whole(cv::Rect(0, 0, frame.width, run));
  cv::Mat destination;
  cv::Mat taps(1, 2 * radius + 1, CV_32F);
  BuildSymmetricKernel(taps.ptr<float>(), radius, static_cast<float>(radius) / 3.0f);
  const cv::Mat single = cv::Mat::ones(1, 1, CV_32F);

  for (auto _ : state) {
    cv::sepFilter2D(source, destination, CV_32F, columns ? single : taps, columns ? taps : single,
                    cv::Point(-1, -1), 0.0, cv::BORDER_REPLICATE);
    benchmark::DoNotOptimize(destination.data);
  }
  state.counters["frame_scale"] = static_cast<double>(lines) / run;
  state.counters["pixel_taps"] = static_cast<double>(lines) * along * (2.0 * radius + 1.0);
}

BENCHMARK(OpenCvSepFilter)
    ->ArgNames({"frame", "radius", "column"})
    ->ArgsProduct({{1080, 2160}, {5, 50, 500}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.2);

}  // namespace
}  // namespace tavik::bench
