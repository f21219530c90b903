#include "pipeline/WorkBufferSizes.h"

#include <limits>

namespace tavik {
namespace {

constexpr std::uint64_t MAX_FLOATS = std::numeric_limits<std::uint64_t>::max() / sizeof(float);

}  // namespace

std::optional<WorkBufferCounts> CountWorkBuffers(std::int32_t width, std::int32_t height,
                                                 std::int64_t taps_count) {
  if (width < 0 || height < 0 || taps_count < 1) return std::nullopt;
  // Both factors are below 2^31, so the pixel count is exact; only its triple can exceed what
  // a float buffer's byte size can express.
  const std::uint64_t pixels = std::uint64_t(width) * std::uint64_t(height);
  if (pixels > MAX_FLOATS / 3 || std::uint64_t(taps_count) > MAX_FLOATS) return std::nullopt;
  return WorkBufferCounts{pixels * 3, std::uint64_t(taps_count), pixels};
}

}  // namespace tavik
