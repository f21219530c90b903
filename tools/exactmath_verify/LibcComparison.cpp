/*
 * Counts the inputs where the C library's float exp and pow differ in bits from ExactExpf and
 * ExactPowf, and keeps a few of them as samples. Each public function hands CompareRange a range
 * of bit patterns and a lambda that computes both results. Note tallies them into a per-thread
 * record, and the records are then joined under a lock.
 */
#include "tools/exactmath_verify/LibcComparison.h"

#include <algorithm>
#include <cmath>

#include "blur/ExactMath.h"
#include "blur/FloatBits.h"

namespace tavik::exactmath {
namespace {

constexpr std::size_t KEPT_SAMPLES = 8;

// Runs compare(bits, differences) over [first, last] in parallel and keeps the samples of the
// lowest bit patterns, so that the output does not depend on the thread schedule.
template <class Compare>
LibcComparison CompareRange(std::uint32_t first, std::uint32_t last, const Compare& compare) {
  LibcComparison total;
  // Widened to 64 bits before the subtraction, so that a range of all 2^32 patterns would not wrap
  // to 0.
  const std::int64_t count = static_cast<std::int64_t>(last) - first + 1;
#pragma omp parallel
  {
    LibcComparison mine;
#pragma omp for schedule(static)
    // The static schedule gives each thread one ascending run, so its first eight differences are
    // its lowest, and the lowest eight overall must be among those kept.
    for (std::int64_t i = 0; i < count; ++i) compare(first + static_cast<std::uint32_t>(i), mine);
#pragma omp critical
    {
      total.inputs += mine.inputs;
      total.differences += mine.differences;
      total.samples.insert(total.samples.end(), mine.samples.begin(), mine.samples.end());
    }
  }
  // Threads join in any order, so sorting has to come before the cut to eight.
  std::sort(total.samples.begin(), total.samples.end(),
            [](const LibcDifference& a, const LibcDifference& b) {
              return BitsOf(a.amount) != BitsOf(b.amount) ? BitsOf(a.amount) < BitsOf(b.amount)
                                                          : BitsOf(a.x) < BitsOf(b.x);
            });
  if (total.samples.size() > KEPT_SAMPLES) total.samples.resize(KEPT_SAMPLES);
  return total;
}

void Note(LibcComparison& c, const LibcDifference& d) {
  ++c.inputs;
  if (BitsOf(d.exact) == BitsOf(d.libc)) return;
  ++c.differences;
  if (c.samples.size() < KEPT_SAMPLES) c.samples.push_back(d);
}

}  // namespace

LibcComparison CompareLibcExp() {
  // Negative floats grow in magnitude with their bit pattern: -0 is 0x80000000, -104 0xc2d00000.
  LibcComparison c =
      CompareRange(0x80000000u, 0xc2d00000u, [](std::uint32_t bits, LibcComparison& out) {
        const float x = FloatFromBits(bits);
        Note(out, {0.0f, x, 0.0f, ExactExpf(x), std::exp(x)});
      });
  // Positive zero lies outside the range of negative patterns and is added by hand.
  Note(c, {0.0f, 0.0f, 0.0f, ExactExpf(0.0f), std::exp(0.0f)});
  return c;
}

LibcComparison CompareLibcPow(int k) {
  const float y = 1.0f / static_cast<float>(k);
  // Positive floats sort like their bit patterns, so this range visits each float from 1 to 1000
  // once.
  return CompareRange(BitsOf(1.0f), BitsOf(1000.0f), [y](std::uint32_t bits, LibcComparison& out) {
    const float amount = FloatFromBits(bits);
    const float x = 3.0f / amount;
    Note(out, {amount, x, y, ExactPowf(x, y), std::pow(x, y)});
  });
}

}  // namespace tavik::exactmath
