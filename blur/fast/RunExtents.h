// How far each pixel's neighbour run reaches on either side of it.
//
// A fast pass needs, for every pixel, the number of taps it takes backwards and forwards before
// the image edge, the radius or the first transparent pixel ends the walk. Knowing these up front
// lets the tap loop run without a mask test. They are found for a chunk of a line at a time, in a
// buffer on the stack, without a branch per opaque pixel: a row chunk goes run by run, a column
// chunk walks rows of adjacent mask bytes, which the compiler vectorises across lanes.
//
// Included only by the per-instruction-set pass files, each compiled with its own target flags.
// The fast code lives in the unnamed namespace: each file's copy has internal linkage, so the
// linker never sees it and cannot hand an AVX-512 build of it to another file's caller. That
// holds only for what the fast code itself defines: an inline function or template of external
// linkage that it calls (std::min, a shared header's helper) is emitted, where not inlined, as a
// weak symbol compiled with this file's flags, and the linker keeps one copy for every object.
// So the fast code calls no such function: OwnAlgorithms.h has the algorithms it needs, and
// shared helpers it needs are out of line in baseline files. scripts/check-simd-symbols.sh fails
// the test run on any symbol an instruction set's object shares with another object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "blur/fast/OwnAlgorithms.h"

namespace tavik::fast {
namespace {

// Marks a transparent (or absent) lane in extent arrays: it takes no taps at all.
constexpr std::int32_t NO_RUN = -1;

inline std::int32_t CappedEnd(std::int32_t position, std::int32_t radius, std::int32_t extent) {
  return static_cast<std::int32_t>(Min<std::int64_t>(extent, std::int64_t{position} + radius + 1));
}

// Positions [start, start + count) of a line whose mask bytes are contiguous. `last_gap` is the
// last transparent position before `start` (-1 for none), carried from chunk to chunk; a line's
// first chunk must start at 0. The line is taken run by run: memchr finds where an opaque run
// ends, and the run's extents are two simple fills.
inline void RowReach(const std::uint8_t* line, std::int32_t extent, std::int32_t radius,
                     std::int32_t start, std::int32_t count, std::int32_t& last_gap,
                     std::int32_t* backward, std::int32_t* forward) {
  const std::int32_t end = start + count;
  // A run ending beyond the radius of the chunk's last pixel ends there as far as it matters.
  const std::int32_t look_end = CappedEnd(end - 1, radius, extent);
  std::int32_t x = start;
  while (x < end) {
    if (line[x] == 0) {
      backward[x - start] = forward[x - start] = NO_RUN;
      last_gap = x++;
      continue;
    }
    const void* gap = std::memchr(line + x, 0, static_cast<std::size_t>(look_end - x));
    const std::int32_t run_end =
        gap ? static_cast<std::int32_t>(static_cast<const std::uint8_t*>(gap) - line) : look_end;
    const std::int32_t stop = Min(run_end, end);
    for (std::int32_t p = x; p < stop; ++p) {
      backward[p - start] = Min(radius, p - last_gap - 1);
      forward[p - start] = Min(radius, run_end - p - 1);
    }
    x = stop;
  }
}

// Rows [start, start + count) of `lanes` (at most Lanes) adjacent columns, whose mask bytes for
// row y start at first + y * width. `last_gap` (one per lane) carries each column's last
// transparent row from chunk to chunk, starting at row 0 with -1; row r of the extents is at
// backward + r * lane_stride.
template <int Lanes>
inline void ColumnReach(const std::uint8_t* first, std::ptrdiff_t width, std::int32_t height,
                        std::int32_t radius, std::int32_t start, std::int32_t count,
                        std::int32_t lanes, std::int32_t (&last_gap)[Lanes], std::int32_t* backward,
                        std::int32_t* forward, std::ptrdiff_t lane_stride) {
  for (std::int32_t r = 0; r < count; ++r) {
    const std::int32_t y = start + r;
    const std::uint8_t* row = first + y * width;
    std::int32_t* out = backward + r * lane_stride;
    for (std::int32_t l = 0; l < lanes; ++l) {
      const bool opaque = row[l] != 0;
      out[l] = opaque ? Min(radius, y - last_gap[l] - 1) : NO_RUN;
      last_gap[l] = opaque ? last_gap[l] : y;
    }
  }
  // Walk up from as far below the chunk as the radius reaches.
  const std::int32_t look_end = CappedEnd(start + count - 1, radius, height);
  std::int32_t next_gap[Lanes];
  for (int l = 0; l < Lanes; ++l) next_gap[l] = look_end;
  for (std::int32_t y = look_end - 1; y >= start; --y) {
    const std::uint8_t* row = first + y * width;
    if (y < start + count) {
      std::int32_t* out = forward + (y - start) * lane_stride;
      for (std::int32_t l = 0; l < lanes; ++l) {
        out[l] = row[l] != 0 ? Min(radius, next_gap[l] - y - 1) : NO_RUN;
      }
    }
    for (std::int32_t l = 0; l < lanes; ++l) next_gap[l] = row[l] != 0 ? next_gap[l] : y;
  }
}

}  // namespace
}  // namespace tavik::fast
