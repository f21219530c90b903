// The fast masked passes, written once over a small vector interface `V` that each
// instruction-set file supplies.
//
// Design. A group is V::N adjacent pixels of one image row: 3N floats, three vector registers
// with red, green and blue left interleaved. Every lane follows exactly the walk of the plain
// pass for its own pixel: the same products rounded to float, added in the same order (backward
// taps d = 0, 1, 2, ..., then forward taps d = 1, 2, ...), one reciprocal per pixel. Only the
// pixels are side by side, never the taps, so each lane's result is the plain result bit for bit.
// The tap weight of a step is the same for every lane, and the neighbours of the N pixels are
// again N adjacent pixels: along a row one pixel over, along a column one row over. So the row
// pass and the column pass are the same loop with a different neighbour step.
//
// Each lane's run reach (RunExtents.h) is known before the loop. The taps every lane of a block
// takes run unmasked (the head); the rest run per group with the lanes that have stopped keeping
// their sums by a masked add (the tail). Stopped lanes are never multiplied by zero: a sample may
// be infinite or not a number. Blocks of several groups keep enough independent sums in flight
// to hide the latency of the additions; a block whose every lane reaches the radius on both
// sides takes its weight total from the tap table instead of summing it lane by lane.
//
// Included only by the per-instruction-set files; see RunExtents.h for the unnamed namespace.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "blur/MaskedPass.h"
#include "blur/fast/RunExtents.h"

namespace tavik::fast {
namespace {

// The weights of one pass: backward tap d weighs centre[backSign * d], forward tap d centre[d].
struct TapTable {
  const float* centre;
  std::ptrdiff_t backSign;
  std::int32_t radius;
  float fullWeight;  // the weight total of a pixel whose run reaches the radius on both sides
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
template <class V, bool kLegacy, bool kMasked, bool kTrackWeight>
inline void Visit(GroupSums<V>& sums, const float* samples, typename V::F w,
                  const GroupReach<V>& reach, std::int32_t d) {
  constexpr int N = V::N;
  for (int c = 0; c < 3; ++c) {
    if constexpr (kMasked) {
      const typename V::M on = V::AtLeast(reach.spread[c], d);
      const typename V::F v = V::LoadWhere(on, samples + c * N);
      sums.colour[c] = V::AddWhere(sums.colour[c], on, V::Mul(w, v));
      if constexpr (kLegacy) {
        sums.differs[c] = V::Or(sums.differs[c], V::And(on, V::Differs(v, sums.last[c])));
        sums.last[c] = V::Select(on, v, sums.last[c]);
      }
    } else {
      const typename V::F v = V::Load(samples + c * N);
      sums.colour[c] = V::Add(sums.colour[c], V::Mul(w, v));
      if constexpr (kLegacy) {
        sums.differs[c] = V::Or(sums.differs[c], V::Differs(v, sums.last[c]));
        sums.last[c] = v;
      }
    }
  }
  if constexpr (kTrackWeight) {
    if constexpr (kMasked) {
      sums.weight = V::AddWhere(sums.weight, V::AtLeast(reach.pixel, d), w);
    } else {
      sums.weight = V::Add(sums.weight, w);
    }
  }
}

// Float lanes of the first `lanes` pixels of a group, for register c.
template <class V>
inline typename V::M ValidLanes(std::int32_t lanes, int c) {
  const std::int32_t floats = std::clamp(3 * lanes - c * V::N, 0, V::N);
  return V::FromBits((std::uint64_t{1} << floats) - 1);
}

// Legacy: lanes of pixels whose window was uniform (no channel of any visited sample differed
// from the one before), spread over the colour registers.
template <class V>
inline void UniformLanes(const GroupSums<V>& sums, typename V::M uniform[3]) {
  constexpr int N = V::N;
  std::uint64_t differs = 0;
  for (int c = 0; c < 3; ++c) differs |= V::Bits(sums.differs[c]) << (c * N);
  std::uint64_t firstOfPixel = 0;
  for (int i = 0; i < N; ++i) firstOfPixel |= std::uint64_t{1} << (3 * i);
  const std::uint64_t pixelDiffers = (differs | differs >> 1 | differs >> 2) & firstOfPixel;
  const std::uint64_t laneDiffers = pixelDiffers | pixelDiffers << 1 | pixelDiffers << 2;
  for (int c = 0; c < 3; ++c) {
    uniform[c] = V::FromBits(~(laneDiffers >> (c * N)) & ((std::uint64_t{1} << N) - 1));
  }
}

template <class V, bool kLegacy>
inline void WriteGroup(const GroupSums<V>& sums, const GroupReach<V>& reach, const float* source,
                       float* destination, std::int32_t lanes) {
  constexpr int N = V::N;
  using F = typename V::F;
  const F one = V::Set1(1.0f);
  F scale;
  typename V::M keep[3];
  if constexpr (kLegacy) {
    scale = V::Div(one, sums.weight);
    UniformLanes<V>(sums, keep);
  } else {
    // An ordered comparison: a total that is zero or not a number scales by 0.
    scale = V::Select(V::NonZero(sums.weight), V::Div(one, sums.weight), V::Zero());
    for (int c = 0; c < 3; ++c) keep[c] = V::FromBits(0);
  }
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

// B groups of adjacent pixels (B * N pixels, 3 * B * N contiguous floats) whose neighbours at
// distance d lie d * step floats away. `lanes` is B * N, or fewer for a lone group at the end of
// a line, whose missing lanes are never read or written. Extent arrays give NO_RUN for
// transparent and missing lanes.
template <class V, bool kLegacy, int B, bool kTrackWeight>
inline void BlurBlockWith(const TapTable& taps, const float* source, float* destination,
                          std::ptrdiff_t step, const GroupReach<V> (&back)[B],
                          const GroupReach<V> (&forward)[B], std::int32_t lanes) {
  constexpr int N = V::N;
  const bool whole = lanes == B * N;
  std::int32_t headBack = taps.radius;
  std::int32_t headForward = taps.radius;
  for (int j = 0; j < B; ++j) {
    headBack = std::min(headBack, back[j].lowest);
    headForward = std::min(headForward, forward[j].lowest);
  }
  if (!whole) {
    // Lanes past the end of the line must not be read even without a run.
    headBack = -1;
    headForward = 0;
  }

  GroupSums<V> sums[B];
  for (int j = 0; j < B; ++j) {
    for (int c = 0; c < 3; ++c) {
      sums[j].colour[c] = V::Zero();
      sums[j].differs[c] = V::FromBits(0);
      if constexpr (kLegacy) {
        const float* own = source + (3 * j + c) * N;
        sums[j].last[c] = whole ? V::Load(own) : V::LoadWhere(ValidLanes<V>(lanes, c), own);
      }
    }
    sums[j].weight = kTrackWeight ? V::Zero() : V::Set1(taps.fullWeight);
  }

  // Backward walk: head for the whole block, then the tail of each group.
  for (std::int32_t d = 0; d <= headBack; ++d) {
    const typename V::F w = V::Set1(taps.centre[taps.backSign * d]);
    const float* samples = source - d * step;
    for (int j = 0; j < B; ++j) {
      Visit<V, kLegacy, false, kTrackWeight>(sums[j], samples + 3 * j * N, w, back[j], d);
    }
  }
  for (int j = 0; j < B; ++j) {
    // A copy the compiler can keep in registers through the loop.
    GroupSums<V> group = sums[j];
    for (std::int32_t d = headBack + 1; d <= back[j].highest; ++d) {
      const typename V::F w = V::Set1(taps.centre[taps.backSign * d]);
      Visit<V, kLegacy, true, true>(group, source + 3 * j * N - d * step, w, back[j], d);
    }
    sums[j] = group;
  }

  // Forward walk, the same way.
  for (std::int32_t d = 1; d <= headForward; ++d) {
    const typename V::F w = V::Set1(taps.centre[d]);
    const float* samples = source + d * step;
    for (int j = 0; j < B; ++j) {
      Visit<V, kLegacy, false, kTrackWeight>(sums[j], samples + 3 * j * N, w, forward[j], d);
    }
  }
  for (int j = 0; j < B; ++j) {
    GroupSums<V> group = sums[j];
    for (std::int32_t d = headForward + 1; d <= forward[j].highest; ++d) {
      const typename V::F w = V::Set1(taps.centre[d]);
      Visit<V, kLegacy, true, true>(group, source + 3 * j * N + d * step, w, forward[j], d);
    }
    sums[j] = group;
  }

  for (int j = 0; j < B; ++j) {
    WriteGroup<V, kLegacy>(sums[j], back[j], source + 3 * j * N, destination + 3 * j * N,
                           std::clamp(lanes - j * N, 0, N));
  }
}

template <class V, bool kLegacy, int B>
inline void BlurBlock(const TapTable& taps, const float* source, float* destination,
                      std::ptrdiff_t step, const std::int32_t* backRuns,
                      const std::int32_t* forwardRuns, std::int32_t lanes) {
  constexpr int N = V::N;
  GroupReach<V> back[B];
  GroupReach<V> forward[B];
  bool interior = lanes == B * N;
  bool anyOpaque = false;
  for (int j = 0; j < B; ++j) {
    back[j] = ReachOf<V>(backRuns + j * N, taps.radius);
    forward[j] = ReachOf<V>(forwardRuns + j * N, taps.radius);
    interior = interior && back[j].lowest == taps.radius && forward[j].lowest == taps.radius;
    anyOpaque = anyOpaque || back[j].highest != NO_RUN;
  }
  if (!anyOpaque) {
    for (int j = 0; j < B; ++j) {
      const std::int32_t groupLanes = std::clamp(lanes - j * N, 0, N);
      for (int c = 0; c < 3; ++c) {
        const std::ptrdiff_t at = (3 * j + c) * N;
        if (groupLanes == N) {
          V::Store(destination + at, V::Load(source + at));
        } else {
          const typename V::M valid = ValidLanes<V>(groupLanes, c);
          V::StoreWhere(destination + at, valid, V::LoadWhere(valid, source + at));
        }
      }
    }
    return;
  }
  if (interior) {
    BlurBlockWith<V, kLegacy, B, false>(taps, source, destination, step, back, forward, lanes);
  } else {
    BlurBlockWith<V, kLegacy, B, true>(taps, source, destination, step, back, forward, lanes);
  }
}

// Runs the blocks of `count` adjacent pixels whose extents are given: blocks of B groups, then
// single groups, then the lone partial group.
template <class V, bool kLegacy>
inline void BlurSpan(const TapTable& taps, const float* source, float* destination,
                     std::ptrdiff_t step, const std::int32_t* backRuns,
                     const std::int32_t* forwardRuns, std::int32_t count) {
  constexpr int N = V::N;
  constexpr int B = kLegacy ? V::LEGACY_BLOCK : V::CURRENT_BLOCK;
  std::int32_t i = 0;
  for (; i + B * N <= count; i += B * N) {
    BlurBlock<V, kLegacy, B>(taps, source + 3 * i, destination + 3 * i, step, backRuns + i,
                             forwardRuns + i, B * N);
  }
  for (; i < count; i += N) {
    BlurBlock<V, kLegacy, 1>(taps, source + 3 * i, destination + 3 * i, step, backRuns + i,
                             forwardRuns + i, std::min(N, count - i));
  }
}

// The weight total of a pixel whose run reaches `backward` and `forward` taps.
inline float SumInWalkOrder(const TapTable& taps, std::int32_t backward, std::int32_t forward) {
  float total = 0.0f;
  for (std::int32_t d = 0; d <= backward; ++d) total += taps.centre[taps.backSign * d];
  for (std::int32_t d = 1; d <= forward; ++d) total += taps.centre[d];
  return total;
}

inline TapTable CurrentTaps(const float* taps, std::int32_t radius) {
  TapTable table{taps, 1, radius, 0.0f};
  table.fullWeight = SumInWalkOrder(table, radius, radius);
  return table;
}

inline TapTable LegacyTaps(const float* taps, std::int32_t radius) {
  TapTable table{taps + radius, -1, radius, 0.0f};
  table.fullWeight = SumInWalkOrder(table, radius, radius);
  return table;
}

// Output rows that share each source row the column pass loads, when all their lanes reach the
// radius on both sides.
constexpr std::int32_t ROW_BLOCK = 4;

// Whether each of `count` extents (a multiple of V::N) is the radius: every lane opaque and
// reaching the radius.
template <class V>
inline bool AllReach(std::int32_t radius, const std::int32_t* runs, std::int32_t count) {
  for (std::int32_t g = 0; g < count; g += V::N) {
    if (V::MinOpaque(V::LoadInts(runs + g), NO_RUN) != radius) return false;
  }
  return true;
}

// Whether, in each of ROW_BLOCK consecutive rows of extents, all `lanes` lanes are opaque and
// reach equally far; if so, how far each row's lanes reach backwards and forwards.
template <class V, std::int32_t kStride>
inline bool ReachAlike(std::int32_t lanes, const std::int32_t (*backRuns)[kStride],
                       const std::int32_t (*forwardRuns)[kStride], std::int32_t* back,
                       std::int32_t* forward) {
  const auto alike = [lanes](const std::int32_t* runs, std::int32_t& reach) {
    reach = runs[0];
    for (std::int32_t g = 0; g < lanes; g += V::N) {
      const typename V::I v = V::LoadInts(runs + g);
      if (V::MinOpaque(v, NO_RUN) != reach || V::Max(v) != reach) return false;
    }
    return reach != NO_RUN;
  };
  for (std::int32_t r = 0; r < ROW_BLOCK; ++r) {
    if (!alike(backRuns[r], back[r]) || !alike(forwardRuns[r], forward[r])) return false;
  }
  return true;
}

// ROW_BLOCK groups spaced kSpacing neighbour steps apart (one row apart in a column pass, one
// group apart along a row), all of whose lanes in group j are opaque and reach back[j] taps
// backwards and forward[j] forwards, so that no lane stops before the others and the group's
// weight total is one number, weights[j]. The samples s steps from the first group serve
// group j with tap d = j * kSpacing - s backwards and d = s - j * kSpacing forwards; walking s
// away from the block keeps each group's taps in walk order, and each sample vector is loaded
// once for all groups. `source` and `destination` point at the first group.
//
// Legacy: a group's walk compares each sample with the one it visited before, which here is
// always the neighbouring sample one step nearer the block, except for its first forward sample,
// which follows its last backward one. Each comparison of neighbours is made once for all groups
// and counted per lane, walking away from the block; a group's neighbour comparisons are the
// counts between the two ends of its walk, and a non-zero difference clears its flag, as the
// same comparisons do one by one in the walk.
template <class V, bool kLegacy, int kSpacing>
inline void BlurSharedBlock(const TapTable& taps, const float* source, float* destination,
                            std::ptrdiff_t step, const std::int32_t* back,
                            const std::int32_t* forward, const float* weights) {
  constexpr int N = V::N;
  constexpr int B = ROW_BLOCK;
  constexpr std::int32_t LAST = (B - 1) * kSpacing;
  using F = typename V::F;
  using I = typename V::I;
  const std::int32_t radius = taps.radius;
  GroupSums<V> sums[B];
  for (int j = 0; j < B; ++j) {
    for (int c = 0; c < 3; ++c) {
      sums[j].colour[c] = V::Zero();
      sums[j].differs[c] = V::FromBits(0);
    }
    sums[j].weight = V::Set1(weights[j]);
  }
  std::int32_t lowest = 0;
  std::int32_t highest = 0;
  for (int j = 0; j < B; ++j) {
    lowest = std::min(lowest, j * kSpacing - back[j]);
    highest = std::max(highest, j * kSpacing + forward[j]);
  }

  // Legacy counts of differing neighbours (per channel lane), and their values where each
  // group's walk begins and ends.
  I changes[3];
  I nearEnd[B][3];
  I farEnd[B][3];
  F previous[3];
  if constexpr (kLegacy) {
    for (int c = 0; c < 3; ++c) {
      changes[c] = V::IntZero();
      previous[c] = V::Zero();
      for (int j = 0; j < B; ++j) nearEnd[j][c] = farEnd[j][c] = V::IntZero();
    }
  }

  // Backward: pair s compares the samples s and s + 1 steps from the first group; group j's
  // backward pairs are j * kSpacing - back[j] ... j * kSpacing - 1.
  for (std::int32_t s = LAST; s >= lowest; --s) {
    const float* row = source + s * step;
    F v[3];
    for (int c = 0; c < 3; ++c) {
      v[c] = V::Load(row + c * N);
      if constexpr (kLegacy) {
        if (s < LAST) changes[c] = V::CountWhere(changes[c], V::Differs(v[c], previous[c]));
        previous[c] = v[c];
      }
    }
#pragma GCC unroll 8
    for (int j = 0; j < B; ++j) {
      const std::int32_t d = j * kSpacing - s;
      if constexpr (kLegacy) {
        if (d == 0) {
          for (int c = 0; c < 3; ++c) nearEnd[j][c] = changes[c];
        }
        if (d == back[j]) {
          for (int c = 0; c < 3; ++c) farEnd[j][c] = changes[c];
        }
      }
      if (d < 0 || d > back[j]) continue;
      const F w = V::Set1(taps.centre[taps.backSign * d]);
      for (int c = 0; c < 3; ++c) sums[j].colour[c] = V::Add(sums[j].colour[c], V::Mul(w, v[c]));
    }
  }
  if constexpr (kLegacy) {
    for (int j = 0; j < B; ++j) {
      for (int c = 0; c < 3; ++c) {
        sums[j].differs[c] = V::NonZeroInts(V::IntSub(farEnd[j][c], nearEnd[j][c]));
        nearEnd[j][c] = farEnd[j][c] = V::IntZero();
        changes[c] = V::IntZero();
        previous[c] = V::Load(source + c * N);
      }
    }
  }

  // Forward: pair s compares the samples s - 1 and s steps from the first group; group j's
  // forward pairs are j * kSpacing + 2 ... j * kSpacing + forward[j]. Its first forward sample
  // follows its last backward one, back[j] steps back.
  for (std::int32_t s = 1; s <= highest; ++s) {
    const float* row = source + s * step;
    F v[3];
    for (int c = 0; c < 3; ++c) {
      v[c] = V::Load(row + c * N);
      if constexpr (kLegacy) {
        changes[c] = V::CountWhere(changes[c], V::Differs(v[c], previous[c]));
        previous[c] = v[c];
      }
    }
#pragma GCC unroll 8
    for (int j = 0; j < B; ++j) {
      const std::int32_t d = s - j * kSpacing;
      if constexpr (kLegacy) {
        if (d == 1 && forward[j] >= 1) {
          const float* farthest = source + (j * kSpacing - back[j]) * step;
          for (int c = 0; c < 3; ++c) {
            nearEnd[j][c] = changes[c];
            sums[j].differs[c] =
                V::Or(sums[j].differs[c], V::Differs(v[c], V::Load(farthest + c * N)));
          }
        }
        if (d == forward[j] && d >= 2) {
          for (int c = 0; c < 3; ++c) farEnd[j][c] = changes[c];
        }
      }
      if (d < 1 || d > forward[j]) continue;
      const F w = V::Set1(taps.centre[d]);
      for (int c = 0; c < 3; ++c) sums[j].colour[c] = V::Add(sums[j].colour[c], V::Mul(w, v[c]));
    }
  }
  if constexpr (kLegacy) {
    for (int j = 0; j < B; ++j) {
      for (int c = 0; c < 3; ++c) {
        if (forward[j] >= 2) {
          sums[j].differs[c] =
              V::Or(sums[j].differs[c], V::NonZeroInts(V::IntSub(farEnd[j][c], nearEnd[j][c])));
        }
      }
    }
  }

  std::int32_t reaches[N];
  std::fill(reaches, reaches + N, radius);
  const GroupReach<V> everyLane = ReachOf<V>(reaches, radius);
  for (int j = 0; j < B; ++j) {
    const std::ptrdiff_t at = j * kSpacing * step;
    WriteGroup<V, kLegacy>(sums[j], everyLane, source + at, destination + at, N);
  }
}

// `count` adjacent pixels of a row: where ROW_BLOCK whole groups all reach a radius of at least
// their own span, they share their loads; elsewhere blocks go as BlurSpan has them.
template <class V, bool kLegacy>
inline void BlurRowSpan(const TapTable& taps, const float* source, float* destination,
                        const std::int32_t* backRuns, const std::int32_t* forwardRuns,
                        std::int32_t count) {
  constexpr std::int32_t SHARED = ROW_BLOCK * V::N;
  std::int32_t reach[ROW_BLOCK];
  float weights[ROW_BLOCK];
  std::fill(reach, reach + ROW_BLOCK, taps.radius);
  std::fill(weights, weights + ROW_BLOCK, taps.fullWeight);
  std::int32_t i = 0;
  if (taps.radius >= (ROW_BLOCK - 1) * V::N) {
    for (; i + SHARED <= count; i += SHARED) {
      if (AllReach<V>(taps.radius, backRuns + i, SHARED) &&
          AllReach<V>(taps.radius, forwardRuns + i, SHARED)) {
        BlurSharedBlock<V, kLegacy, V::N>(taps, source + 3 * i, destination + 3 * i, 3, reach,
                                          reach, weights);
      } else {
        BlurSpan<V, kLegacy>(taps, source + 3 * i, destination + 3 * i, 3, backRuns + i,
                             forwardRuns + i, SHARED);
      }
    }
  }
  BlurSpan<V, kLegacy>(taps, source + 3 * i, destination + 3 * i, 3, backRuns + i, forwardRuns + i,
                       count - i);
}

// Pixels per chunk of a row: the run extents of a chunk live on the stack.
constexpr std::int32_t ROW_CHUNK = 256;

// Rows [rowStart, rowStart + rowCount), columns [0, columnCount) of each.
template <class V, bool kLegacy>
void RowPass(const std::uint8_t* mask, const float* source, float* destination,
             const TapTable& taps, std::int32_t width, std::int32_t columnCount,
             std::int32_t rowCount, std::int32_t rowStart) {
  static_assert(
      ROW_CHUNK % (V::N * V::CURRENT_BLOCK) == 0 && ROW_CHUNK % (V::N * V::LEGACY_BLOCK) == 0,
      "chunks hold whole blocks");
  std::int32_t backRuns[ROW_CHUNK + V::N];
  std::int32_t forwardRuns[ROW_CHUNK + V::N];
  for (std::int32_t y = rowStart; y < rowStart + rowCount; ++y) {
    const std::ptrdiff_t rowFirst = std::ptrdiff_t{y} * width;
    std::int32_t lastGap = -1;
    for (std::int32_t x0 = 0; x0 < columnCount; x0 += ROW_CHUNK) {
      const std::int32_t count = std::min(ROW_CHUNK, columnCount - x0);
      RowReach(mask + rowFirst, width, taps.radius, x0, count, lastGap, backRuns, forwardRuns);
      for (std::int32_t i = count; i < count + V::N; ++i) backRuns[i] = forwardRuns[i] = NO_RUN;
      const std::ptrdiff_t at = 3 * (rowFirst + x0);
      BlurRowSpan<V, kLegacy>(taps, source + at, destination + at, backRuns, forwardRuns, count);
    }
  }
}

// Rows per chunk of a column strip.
constexpr std::int32_t COLUMN_CHUNK = 32;

// Columns [columnStart, columnStart + columnCount), rows [0, rowCount) of each. Strips of
// adjacent columns go down the image together, one block per row.
template <class V, bool kLegacy>
void ColumnPass(const std::uint8_t* mask, const float* source, float* destination,
                const TapTable& taps, std::int32_t width, std::int32_t height,
                std::int32_t columnCount, std::int32_t rowCount, std::int32_t columnStart) {
  constexpr std::int32_t STRIP = V::N * (kLegacy ? V::LEGACY_BLOCK : V::CURRENT_BLOCK);
  constexpr std::int32_t LANE_STRIDE = STRIP + V::N;
  std::int32_t backRuns[COLUMN_CHUNK][LANE_STRIDE];
  std::int32_t forwardRuns[COLUMN_CHUNK][LANE_STRIDE];
  std::int32_t lastGap[STRIP];
  const std::ptrdiff_t step = std::ptrdiff_t{3} * width;
  for (std::int32_t x0 = columnStart; x0 < columnStart + columnCount; x0 += STRIP) {
    const std::int32_t lanes = std::min(STRIP, columnStart + columnCount - x0);
    for (std::int32_t r = 0; r < COLUMN_CHUNK; ++r) {
      for (std::int32_t l = lanes; l < LANE_STRIDE; ++l)
        backRuns[r][l] = forwardRuns[r][l] = NO_RUN;
    }
    std::fill(lastGap, lastGap + STRIP, -1);
    for (std::int32_t y0 = 0; y0 < rowCount; y0 += COLUMN_CHUNK) {
      const std::int32_t rows = std::min(COLUMN_CHUNK, rowCount - y0);
      ColumnReach<STRIP>(mask + x0, width, height, taps.radius, y0, rows, lanes, lastGap,
                         &backRuns[0][0], &forwardRuns[0][0], LANE_STRIDE);
      for (std::int32_t r = 0; r < rows;) {
        const std::ptrdiff_t at = 3 * (std::ptrdiff_t{y0 + r} * width + x0);
        std::int32_t back[ROW_BLOCK];
        std::int32_t forward[ROW_BLOCK];
        if (r + ROW_BLOCK <= rows && lanes == STRIP &&
            ReachAlike<V, LANE_STRIDE>(STRIP, backRuns + r, forwardRuns + r, back, forward)) {
          float weights[ROW_BLOCK];
          for (std::int32_t j = 0; j < ROW_BLOCK; ++j) {
            weights[j] = back[j] == taps.radius && forward[j] == taps.radius
                             ? taps.fullWeight
                             : SumInWalkOrder(taps, back[j], forward[j]);
          }
          for (std::int32_t g = 0; g < STRIP; g += V::N) {
            BlurSharedBlock<V, kLegacy, 1>(taps, source + at + 3 * g, destination + at + 3 * g,
                                           step, back, forward, weights);
          }
          r += ROW_BLOCK;
          continue;
        }
        BlurSpan<V, kLegacy>(taps, source + at, destination + at, step, backRuns[r], forwardRuns[r],
                             lanes);
        ++r;
      }
    }
  }
}

// The four passes with the plain forms' arguments. A negative radius, which no schedule passes,
// is left to the plain forms.
template <class V>
void CurrentRow(const std::uint8_t* mask, const float* source, float* destination,
                const float* taps, std::int32_t width, std::int32_t height, std::int32_t bandCount,
                std::int32_t bandStart, std::int32_t radius) {
  if (radius < 0) {
    tavik::CurrentRowPass(mask, source, destination, taps, width, height, bandCount, bandStart,
                          radius);
    return;
  }
  if (bandCount <= 0) return;
  RowPass<V, false>(mask, source, destination, CurrentTaps(taps, radius), width, width, bandCount,
                    bandStart);
}

template <class V>
void CurrentColumn(const std::uint8_t* mask, const float* source, float* destination,
                   const float* taps, std::int32_t width, std::int32_t height,
                   std::int32_t bandCount, std::int32_t bandStart, std::int32_t radius) {
  if (radius < 0) {
    tavik::CurrentColumnPass(mask, source, destination, taps, width, height, bandCount, bandStart,
                             radius);
    return;
  }
  if (bandCount <= 0) return;
  ColumnPass<V, false>(mask, source, destination, CurrentTaps(taps, radius), width, height,
                       bandCount, height, bandStart);
}

template <class V>
void LegacyRow(const std::uint8_t* mask, const float* source, float* destination, const float* taps,
               std::int32_t width, std::int32_t height, std::int32_t columnCount,
               std::int32_t rowCount, std::int32_t bandStart, std::int32_t radius) {
  if (radius < 0) {
    tavik::LegacyRowPass(mask, source, destination, taps, width, height, columnCount, rowCount,
                         bandStart, radius);
    return;
  }
  if (columnCount <= 0 || rowCount <= 0) return;
  RowPass<V, true>(mask, source, destination, LegacyTaps(taps, radius), width, columnCount,
                   rowCount, bandStart);
}

template <class V>
void LegacyColumn(const std::uint8_t* mask, const float* source, float* destination,
                  const float* taps, std::int32_t width, std::int32_t height,
                  std::int32_t columnCount, std::int32_t rowCount, std::int32_t bandStart,
                  std::int32_t radius) {
  if (radius < 0) {
    tavik::LegacyColumnPass(mask, source, destination, taps, width, height, columnCount, rowCount,
                            bandStart, radius);
    return;
  }
  if (columnCount <= 0 || rowCount <= 0) return;
  ColumnPass<V, true>(mask, source, destination, LegacyTaps(taps, radius), width, height,
                      columnCount, rowCount, bandStart);
}

}  // namespace
}  // namespace tavik::fast
