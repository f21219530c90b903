// Element counts of a frame's four work buffers, in 64-bit arithmetic so that no frame the host
// can send (width and height are each up to 2^31 - 1) wraps a count or a byte size.
#pragma once

#include <cstdint>
#include <optional>

namespace tavik {

struct WorkBufferCounts {
  std::uint64_t plane_floats;  // width * height * 3, for plane A and for plane B
  std::uint64_t taps_floats;
  std::uint64_t mask_bytes;  // width * height
};

// Empty when width or height is negative, taps_count is below 1, or a buffer's byte size does
// not fit 64 bits: no host could provide such a buffer.
std::optional<WorkBufferCounts> CountWorkBuffers(std::int32_t width, std::int32_t height,
                                                 std::int64_t taps_count);

}  // namespace tavik
