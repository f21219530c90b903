// The group kernel of the fast masked passes, written once over a small vector interface `V`
// that each instruction-set file supplies.
//
// A group is V::N adjacent pixels of one image row: 3N floats, three vector registers with red,
// green and blue left interleaved. Every lane follows exactly the walk of the plain pass for its
// own pixel: the same products rounded to float, added in the same order (backward taps d = 0, 1,
// 2, ..., then forward taps d = 1, 2, ...), one reciprocal per pixel. Only the pixels are side by
// side, never the taps, so each lane's result is the plain result bit for bit. The tap weight of
// a step is the same for every lane, and the neighbours of the N pixels are again N adjacent
// pixels: along a row one pixel over, along a column one row over. So the row pass and the column
// pass are the same loop with a different neighbour step.
//
// A pass writes into a plane like its source (a float pointer, as it reads) or, as a frame's last
// pass, straight into the rows of float pixels the frame goes back to (PixelsOut): the same
// values, stored where the output says.
//
// Each lane's run reach (RunExtents.h) is known before the loop. The taps every lane of a block
// takes run unmasked (the head); the rest run per group with the lanes that have stopped keeping
// their sums by a masked add (the tail). Stopped lanes are never multiplied by zero: a sample may
// be infinite or not a number. Blocks of several groups (V::CURRENT_BLOCK, V::LEGACY_BLOCK) keep
// enough independent sums in flight to hide the latency of the additions; a block whose every
// lane reaches the radius on both sides takes its weight total from the tap table instead of
// summing it lane by lane.
//
// Included only by the per-instruction-set files; see RunExtents.h for the unnamed namespace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "blur/FloatPixelRows.h"
#include "blur/fast/OwnAlgorithms.h"
#include "blur/fast/RunExtents.h"

namespace tavik::fast {
namespace {

// The weights of one pass: backward tap d weighs centre[back_sign * d], forward tap d centre[d].
struct TapTable {
  const float* centre;
  std::ptrdiff_t back_sign;
  std::int32_t radius;
  float full_weight;  // the weight total of a pixel whose run reaches the radius on both sides
};

// One pixel of a pass's float pixel rows: its first byte (its alpha), and the rows' stride.
struct PixelsOut {
  unsigned char* at;
  std::ptrdiff_t row_bytes;
};

// The output n pixels along the row, and n rows down (a plane's rows are `plane_step` floats
// apart).
inline float* PixelsOn(float* out, std::ptrdiff_t n) { return out + 3 * n; }
inline PixelsOut PixelsOn(PixelsOut out, std::ptrdiff_t n) {
  return {out.at + 16 * n, out.row_bytes};
}
inline float* RowsOn(float* out, std::ptrdiff_t n, std::ptrdiff_t plane_step) {
  return out + n * plane_step;
}
inline PixelsOut RowsOn(PixelsOut out, std::ptrdiff_t n, std::ptrdiff_t /*plane_step*/) {
  return {out.at + n * out.row_bytes, out.row_bytes};
}

// A pass's whole output, and the output at pixel (x, y) of it.
struct PlaneOutput {
  float* plane;
  std::int32_t width;
  float* At(std::ptrdiff_t y, std::ptrdiff_t x) const { return plane + 3 * (y * width + x); }
};

struct PixelsOutput {
  FloatPixelRows rows;
  PixelsOut At(std::ptrdiff_t y, std::ptrdiff_t x) const {
    return {rows.first + y * rows.row_bytes + 16 * x, rows.row_bytes};
  }
};

// The running state of one group.
template <class V>
struct GroupSums {
  typename V::F colour[3];
  typename V::F weight;
  typename V::F last[3];     // legacy: the sample each lane visited last
  typename V::M differs[3];  // legacy: lanes whose samples have differed
};

// A group's run reach, in pixel lanes and spread over the three colour registers.
template <class V>
struct GroupReach {
  typename V::I pixel;
  typename V::I spread[3];
  std::int32_t lowest;   // over opaque lanes; above radius when none is opaque
  std::int32_t highest;  // NO_RUN when no lane is opaque
};

template <class V>
inline GroupReach<V> ReachOf(const std::int32_t* runs, std::int32_t radius) {
  GroupReach<V> reach;
  reach.pixel = V::LoadInts(runs);
  for (int c = 0; c < 3; ++c) reach.spread[c] = V::Spread(reach.pixel, c);
  reach.lowest = V::MinOpaque(reach.pixel, radius + 1);
  reach.highest = V::Max(reach.pixel);
  return reach;
}

// One tap of one group. Unmasked, every lane takes it; masked, only lanes that reach distance d.
template <class V, bool Legacy, bool Masked, bool TrackWeight>
inline void Visit(GroupSums<V>& sums, const float* samples, typename V::F w,
                  const GroupReach<V>& reach, std::int32_t d) {
  constexpr int N = V::N;
  for (int c = 0; c < 3; ++c) {
    if constexpr (Masked) {
      const typename V::M on = V::AtLeast(reach.spread[c], d);
      const typename V::F v = V::LoadWhere(on, samples + c * N);
      sums.colour[c] = V::AddWhere(sums.colour[c], on, V::Mul(w, v));
      if constexpr (Legacy) {
        sums.differs[c] = V::Or(sums.differs[c], V::And(on, V::Differs(v, sums.last[c])));
        sums.last[c] = V::Select(on, v, sums.last[c]);
      }
    } else {
      const typename V::F v = V::Load(samples + c * N);
      sums.colour[c] = V::Add(sums.colour[c], V::Mul(w, v));
      if constexpr (Legacy) {
        sums.differs[c] = V::Or(sums.differs[c], V::Differs(v, sums.last[c]));
        sums.last[c] = v;
      }
    }
  }
  if constexpr (TrackWeight) {
    if constexpr (Masked) {
      sums.weight = V::AddWhere(sums.weight, V::AtLeast(reach.pixel, d), w);
    } else {
      sums.weight = V::Add(sums.weight, w);
    }
  }
}

// Float lanes of the first `lanes` pixels of a group, for register c.
template <class V>
inline typename V::M ValidLanes(std::int32_t lanes, int c) {
  const std::int32_t floats = Clamp(3 * lanes - c * V::N, 0, V::N);
  return V::FromBits((std::uint64_t{1} << floats) - 1);
}

// Legacy: lanes of pixels whose window was uniform (no channel of any visited sample differed
// from the one before), spread over the colour registers.
template <class V>
inline void UniformLanes(const GroupSums<V>& sums, typename V::M uniform[3]) {
  constexpr int N = V::N;
  std::uint64_t differs = 0;
  for (int c = 0; c < 3; ++c) differs |= V::Bits(sums.differs[c]) << (c * N);
  std::uint64_t first_of_pixel = 0;
  for (int i = 0; i < N; ++i) first_of_pixel |= std::uint64_t{1} << (3 * i);
  const std::uint64_t pixel_differs = (differs | differs >> 1 | differs >> 2) & first_of_pixel;
  const std::uint64_t lane_differs = pixel_differs | pixel_differs << 1 | pixel_differs << 2;
  for (int c = 0; c < 3; ++c) {
    uniform[c] = V::FromBits(~(lane_differs >> (c * N)) & ((std::uint64_t{1} << N) - 1));
  }
}

template <class V, bool Legacy, class Out>
inline void WriteGroup(const GroupSums<V>& sums, const GroupReach<V>& reach, const float* source,
                       Out destination, std::int32_t lanes) {
  constexpr int N = V::N;
  using F = typename V::F;
  const F one = V::Set1(1.0f);
  F scale;
  typename V::M keep[3];
  if constexpr (Legacy) {
    scale = V::Div(one, sums.weight);
    UniformLanes<V>(sums, keep);
  } else {
    // An ordered comparison: a total that is zero or not a number scales by 0.
    scale = V::Select(V::NonZero(sums.weight), V::Div(one, sums.weight), V::Zero());
    for (int c = 0; c < 3; ++c) keep[c] = V::FromBits(0);
  }
  // Pixels take the group's three registers at once; a plane takes each as it is ready. (The
  // plane form keeps its one loop: GCC inlines the column pass's shared blocks only so.)
  if constexpr (std::is_same_v<Out, PixelsOut>) {
    F values[3];
    for (int c = 0; c < 3; ++c) {
      keep[c] = V::Or(keep[c], V::Not(V::AtLeast(reach.spread[c], 0)));
      const F blurred = V::Mul(V::SpreadF(scale, c), sums.colour[c]);
      values[c] =
          V::Select(keep[c], V::LoadWhere(ValidLanes<V>(lanes, c), source + c * N), blurred);
    }
    V::StorePixels(destination.at, values, lanes);
  } else {
    for (int c = 0; c < 3; ++c) {
      keep[c] = V::Or(keep[c], V::Not(V::AtLeast(reach.spread[c], 0)));
      const F blurred = V::Mul(V::SpreadF(scale, c), sums.colour[c]);
      if (lanes == N) {
        V::Store(destination + c * N, V::Select(keep[c], V::Load(source + c * N), blurred));
      } else {
        const typename V::M valid = ValidLanes<V>(lanes, c);
        V::StoreWhere(destination + c * N, valid,
                      V::Select(keep[c], V::LoadWhere(valid, source + c * N), blurred));
      }
    }
  }
}

// B groups of adjacent pixels (B * N pixels, 3 * B * N contiguous floats) whose neighbours at
// distance d lie d * step floats away. `lanes` is B * N, or fewer for a lone group at the end of
// a line, whose missing lanes are never read or written. Extent arrays give NO_RUN for
// transparent and missing lanes.
template <class V, bool Legacy, int B, bool TrackWeight, class Out>
inline void BlurBlockWith(const TapTable& taps, const float* source, Out destination,
                          std::ptrdiff_t step, const GroupReach<V> (&back)[B],
                          const GroupReach<V> (&forward)[B], std::int32_t lanes) {
  constexpr int N = V::N;
  const bool whole = lanes == B * N;
  std::int32_t head_back = taps.radius;
  std::int32_t head_forward = taps.radius;
  for (int j = 0; j < B; ++j) {
    head_back = Min(head_back, back[j].lowest);
    head_forward = Min(head_forward, forward[j].lowest);
  }
  if (!whole) {
    // Lanes past the end of the line must not be read even without a run.
    head_back = -1;
    head_forward = 0;
  }

  GroupSums<V> sums[B];
  for (int j = 0; j < B; ++j) {
    for (int c = 0; c < 3; ++c) {
      sums[j].colour[c] = V::Zero();
      sums[j].differs[c] = V::FromBits(0);
      if constexpr (Legacy) {
        const float* own = source + (3 * j + c) * N;
        sums[j].last[c] = whole ? V::Load(own) : V::LoadWhere(ValidLanes<V>(lanes, c), own);
      }
    }
    sums[j].weight = TrackWeight ? V::Zero() : V::Set1(taps.full_weight);
  }

  // Backward walk: head for the whole block, then the tail of each group.
  for (std::int32_t d = 0; d <= head_back; ++d) {
    const typename V::F w = V::Set1(taps.centre[taps.back_sign * d]);
    const float* samples = source - d * step;
    for (int j = 0; j < B; ++j) {
      Visit<V, Legacy, false, TrackWeight>(sums[j], samples + 3 * j * N, w, back[j], d);
    }
  }
  for (int j = 0; j < B; ++j) {
    // A copy the compiler can keep in registers through the loop.
    GroupSums<V> group = sums[j];
    for (std::int32_t d = head_back + 1; d <= back[j].highest; ++d) {
      const typename V::F w = V::Set1(taps.centre[taps.back_sign * d]);
      Visit<V, Legacy, true, true>(group, source + 3 * j * N - d * step, w, back[j], d);
    }
    sums[j] = group;
  }

  // Forward walk, the same way.
  for (std::int32_t d = 1; d <= head_forward; ++d) {
    const typename V::F w = V::Set1(taps.centre[d]);
    const float* samples = source + d * step;
    for (int j = 0; j < B; ++j) {
      Visit<V, Legacy, false, TrackWeight>(sums[j], samples + 3 * j * N, w, forward[j], d);
    }
  }
  for (int j = 0; j < B; ++j) {
    GroupSums<V> group = sums[j];
    for (std::int32_t d = head_forward + 1; d <= forward[j].highest; ++d) {
      const typename V::F w = V::Set1(taps.centre[d]);
      Visit<V, Legacy, true, true>(group, source + 3 * j * N + d * step, w, forward[j], d);
    }
    sums[j] = group;
  }

  for (int j = 0; j < B; ++j) {
    WriteGroup<V, Legacy>(sums[j], back[j], source + 3 * j * N, PixelsOn(destination, j * N),
                          Clamp(lanes - j * N, 0, N));
  }
}

template <class V, bool Legacy, int B, class Out>
inline void BlurBlock(const TapTable& taps, const float* source, Out destination,
                      std::ptrdiff_t step, const std::int32_t* back_runs,
                      const std::int32_t* forward_runs, std::int32_t lanes) {
  constexpr int N = V::N;
  GroupReach<V> back[B];
  GroupReach<V> forward[B];
  bool interior = lanes == B * N;
  bool any_opaque = false;
  for (int j = 0; j < B; ++j) {
    back[j] = ReachOf<V>(back_runs + j * N, taps.radius);
    forward[j] = ReachOf<V>(forward_runs + j * N, taps.radius);
    interior = interior && back[j].lowest == taps.radius && forward[j].lowest == taps.radius;
    any_opaque = any_opaque || back[j].highest != NO_RUN;
  }
  if (!any_opaque) {
    for (int j = 0; j < B; ++j) {
      const std::int32_t group_lanes = Clamp(lanes - j * N, 0, N);
      if constexpr (std::is_same_v<Out, PixelsOut>) {
        typename V::F values[3];
        for (int c = 0; c < 3; ++c) {
          values[c] = V::LoadWhere(ValidLanes<V>(group_lanes, c), source + (3 * j + c) * N);
        }
        V::StorePixels(PixelsOn(destination, j * N).at, values, group_lanes);
      } else {
        for (int c = 0; c < 3; ++c) {
          const std::ptrdiff_t at = (3 * j + c) * N;
          if (group_lanes == N) {
            V::Store(destination + at, V::Load(source + at));
          } else {
            const typename V::M valid = ValidLanes<V>(group_lanes, c);
            V::StoreWhere(destination + at, valid, V::LoadWhere(valid, source + at));
          }
        }
      }
    }
    return;
  }
  if (interior) {
    BlurBlockWith<V, Legacy, B, false>(taps, source, destination, step, back, forward, lanes);
  } else {
    BlurBlockWith<V, Legacy, B, true>(taps, source, destination, step, back, forward, lanes);
  }
}

// Runs the blocks of `count` adjacent pixels whose extents are given: blocks of B groups, then
// single groups, then the lone partial group.
template <class V, bool Legacy, class Out>
inline void BlurSpan(const TapTable& taps, const float* source, Out destination,
                     std::ptrdiff_t step, const std::int32_t* back_runs,
                     const std::int32_t* forward_runs, std::int32_t count) {
  constexpr int N = V::N;
  constexpr int B = Legacy ? V::LEGACY_BLOCK : V::CURRENT_BLOCK;
  std::int32_t i = 0;
  for (; i + B * N <= count; i += B * N) {
    BlurBlock<V, Legacy, B>(taps, source + 3 * i, PixelsOn(destination, i), step, back_runs + i,
                            forward_runs + i, B * N);
  }
  for (; i < count; i += N) {
    BlurBlock<V, Legacy, 1>(taps, source + 3 * i, PixelsOn(destination, i), step, back_runs + i,
                            forward_runs + i, Min(N, count - i));
  }
}

// The weight total of a pixel whose run reaches `backward` and `forward` taps.
inline float SumInWalkOrder(const TapTable& taps, std::int32_t backward, std::int32_t forward) {
  float total = 0.0f;
  for (std::int32_t d = 0; d <= backward; ++d) total += taps.centre[taps.back_sign * d];
  for (std::int32_t d = 1; d <= forward; ++d) total += taps.centre[d];
  return total;
}

inline TapTable CurrentTaps(const float* taps, std::int32_t radius) {
  TapTable table{taps, 1, radius, 0.0f};
  table.full_weight = SumInWalkOrder(table, radius, radius);
  return table;
}

inline TapTable LegacyTaps(const float* taps, std::int32_t radius) {
  TapTable table{taps + radius, -1, radius, 0.0f};
  table.full_weight = SumInWalkOrder(table, radius, radius);
  return table;
}

}  // namespace
}  // namespace tavik::fast
