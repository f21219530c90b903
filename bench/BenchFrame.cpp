/*
 * Builds deterministic test frames and works out how much filtering they cost. A frame is made on
 * first request from a fixed seed and kept for the rest of the process, so callers share its mask
 * and both colour buffers. The tap count walks the finished mask, while the line budget uses sizes
 * alone and treats every pixel as having a full run.
 */
#include "BenchFrame.h"

#include <algorithm>
#include <map>
#include <random>
#include <tuple>

namespace tavik::bench {
namespace {

// Discs of varied sizes until about 30% of the frame is transparent.
void CutIrregularRegions(BenchFrame& frame, std::mt19937& random) {
  const std::int32_t w = frame.width, h = frame.height;
  const std::size_t target = static_cast<std::size_t>(0.3 * w * h);
  std::size_t transparent = 0;
  std::uniform_int_distribution<std::int32_t> xs(0, w - 1), ys(0, h - 1);
  // The inner max keeps the upper bound above 2 on tiny frames; a 1920x1080 frame draws radii from
  // 2 to 90.
  std::uniform_int_distribution<std::int32_t> radii(2, std::max(3, std::min(w, h) / 12));
  while (transparent < target) {
    const std::int32_t cx = xs(random), cy = ys(random), r = radii(random);
    for (std::int32_t y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y) {
      for (std::int32_t x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x) {
        const std::int32_t dx = x - cx, dy = y - cy;
        std::uint8_t& m = frame.mask[static_cast<std::size_t>(y) * w + x];
        // Discs overlap, so a pixel counts only when it first turns transparent.
        if (dx * dx + dy * dy <= r * r && m != 0) {
          m = 0;
          ++transparent;
        }
      }
    }
  }
}

}  // namespace

BenchFrame& Frame(std::int32_t width, std::int32_t height, bool masked) {
  static std::map<std::tuple<std::int32_t, std::int32_t, bool>, BenchFrame> frames;
  const auto key = std::make_tuple(width, height, masked);
  auto found = frames.find(key);
  if (found != frames.end()) return found->second;

  BenchFrame frame{width, height, {}, {}, {}};
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  std::mt19937 random(12345);
  frame.mask.assign(pixels, 1);
  // Cutting draws from the same generator before the colours do, so masked and opaque frames of
  // one size differ in colour too.
  if (masked) CutIrregularRegions(frame, random);
  frame.source.resize(3 * pixels);
  std::uniform_real_distribution<float> value(0.0f, 255.0f);
  for (float& v : frame.source) v = value(random);
  frame.destination.assign(3 * pixels, 0.0f);
  // Map nodes stay put on later insertions, so references already handed out remain valid.
  return frames.emplace(key, std::move(frame)).first->second;
}

double PassTaps(const BenchFrame& frame, std::int32_t radius, bool columns, std::int32_t lines) {
  const std::int32_t along = columns ? frame.height : frame.width;
  double taps = 0.0;
  for (std::int32_t line = 0; line < lines; ++line) {
    std::int32_t run_start = 0;
    // The extra step at i == along acts as a transparent pixel and closes a run that reaches the
    // edge.
    for (std::int32_t i = 0; i <= along; ++i) {
      const bool opaque =
          i < along && frame.mask[columns ? static_cast<std::size_t>(i) * frame.width + line
                                          : static_cast<std::size_t>(line) * frame.width + i] != 0;
      if (opaque) continue;
      const std::int32_t length = i - run_start;
      for (std::int32_t k = 0; k < length; ++k) {
        // A run of 4 at radius 1 gives 2 + 3 + 3 + 2 = 10 taps.
        taps += 1 + std::min(radius, k) + std::min(radius, length - 1 - k);
      }
      run_start = i + 1;
    }
  }
  return taps;
}

std::int32_t LinesWithinBudget(std::int32_t lines, std::int32_t along, std::int32_t radius,
                               double pixel_tap_budget) {
  const double per_line = static_cast<double>(along) * (2.0 * radius + 1.0);
  const auto affordable = static_cast<std::int32_t>(pixel_tap_budget / per_line);
  // With a budget of 3e8, 3840 pixels along and radius 500, 78 lines are affordable. `lines` must
  // be at least 6, since clamp needs ordered bounds.
  return std::clamp(affordable, 6, lines);
}

}  // namespace tavik::bench
