// How far each pixel's neighbour run reaches on either side of it, found by walking a line once.
//
// A fast pass needs, for every pixel, the number of taps it takes backwards and forwards before
// the image edge, the radius or the first transparent pixel ends the walk. Knowing these up front
// lets the tap loop run without a mask test. The trackers below give them for consecutive
// positions of one line in amortised constant time, so a band never rescans a radius of mask
// bytes per pixel and never needs a buffer the size of the frame.
//
// Included only by the per-instruction-set pass files, each compiled with its own target flags:
// the unnamed namespace keeps each file's copy to itself, so the linker can never hand an
// AVX-512 build of this code to a processor without it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tavik::fast {
namespace {

// Marks a transparent (or absent) lane in extent arrays: it takes no taps at all.
constexpr std::int32_t NO_RUN = -1;

// One line of the mask: `extent` bytes `stride` apart.
struct MaskLine {
  const std::uint8_t* first;
  std::ptrdiff_t stride;
  std::int32_t extent;

  bool Opaque(std::int32_t position) const { return first[position * stride] != 0; }
};

// Visits positions 0, 1, 2, ... of a line in order (it may start at any position) and reports the
// backward and forward reach of each, capped at the radius; NO_RUN for a transparent pixel.
// Start() it at the first position to be visited.
class RunTracker {
 public:
  void Start(const MaskLine& line, std::int32_t radius, std::int32_t start) {
    line_ = line;
    radius_ = radius;
    next_ = start;
    gapFound_ = false;
    // The last transparent pixel before `start` matters only within the radius.
    const auto low =
        static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{start} - radius - 1));
    lastGap_ = low - 1;
    for (std::int32_t q = start - 1; q >= low; --q) {
      if (!line.Opaque(q)) {
        lastGap_ = q;
        break;
      }
    }
  }

  // Call for position, position + 1, ... in turn.
  void Reach(std::int32_t position, std::int32_t& backward, std::int32_t& forward) {
    if (!line_.Opaque(position)) {
      lastGap_ = position;
      backward = NO_RUN;
      forward = NO_RUN;
      return;
    }
    backward = std::min(radius_, position - lastGap_ - 1);
    // next_ is the first transparent pixel after the position when gapFound_, otherwise the
    // first position not yet scanned; everything between is opaque.
    if (next_ <= position) {
      next_ = position + 1;
      gapFound_ = false;
    }
    if (!gapFound_) {
      const std::int32_t limit = static_cast<std::int32_t>(
          std::min<std::int64_t>(line_.extent, std::int64_t{position} + radius_ + 1));
      while (next_ < limit && line_.Opaque(next_)) ++next_;
      gapFound_ = next_ < limit;
    }
    forward = std::min(radius_, next_ - position - 1);
  }

 private:
  MaskLine line_{};
  std::int32_t radius_ = 0;
  std::int32_t lastGap_ = 0;
  std::int32_t next_ = 0;
  bool gapFound_ = false;
};

}  // namespace
}  // namespace tavik::fast
