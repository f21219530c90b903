// Shared loads: where several groups of the fast passes lie a fixed number of neighbour steps
// apart and all their lanes reach equally far, each sample vector is loaded once and serves every
// group that reaches it, each with its own tap. Used by the column pass for ROW_BLOCK rows of a
// strip and by the row pass for ROW_BLOCK groups along a row.
//
// The legacy uniform rule needs, per group, whether any sample of its walk differs from the one
// it visited before. Walking the shared samples away from the block, each pair of neighbours is
// compared once and the differences are counted per lane; a group's comparisons are the count
// between the two ends of its walk. A worked example, one lane, Spacing 1 (column pass), groups
// j = 0..3 with the pixels at s = j, every group reaching 2 back and 2 forward:
//
//   s       -2  -1   0   1   2   3   4   5
//   sample   7   7   7   5   5   5   5   5
//
// Backward, s = 3 down to -2, pair (s, s + 1) counted after s: the only differing pair is (0, 1),
// so the count is 0 at s = 3, 2, 1 and 1 at s = 0, -1, -2. Group j's backward comparisons are the
// pairs from j - 2 to j - 1: the count at s = j - 2 (its far end) minus the count at s = j (its
// own pixel). Group 1: 1 - 0, it differs (5 after 7, as its plain walk 5, 7, 7 finds). Group 3:
// 0 - 0, its walk 5, 5, 5 is uniform so far.
// Forward, the count restarts and pair (s - 1, s) is counted after s = 1 .. 5: 1 from s = 1 on.
// A group's first forward sample follows its last backward one, not its own pixel, so that one
// comparison is made directly: group 3 compares s = 4 with s = 1 (5, 5: equal), group 1 compares
// s = 2 with s = -1 (5, 7: differs). The rest of its forward comparisons is the pair (j + 1,
// j + 2): the count at s = j + 2 minus the count at s = j + 1; for group 3, 1 - 1 = 0. Group 3 is
// uniform and keeps its own colour bit for bit; group 1 gets the weighted mean, as in the plain
// pass.
//
// Included only by the per-instruction-set files; see RunExtents.h for the unnamed namespace.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blur/fast/GroupKernel.h"
#include "blur/fast/OwnAlgorithms.h"
#include "blur/fast/RunExtents.h"

namespace tavik::fast {
namespace {

// Output rows that share each source row the column pass loads, when all their lanes reach the
// radius on both sides. Tuning constant: see bench/TUNING.md.
constexpr std::int32_t ROW_BLOCK = 4;

// Rows ahead of the column walk whose samples are asked for early. A column's neighbours lie a
// whole image row apart, further than the processor's own prefetchers look, so without the hint
// every sample waits on the next cache level. Tuning constant: see bench/TUNING.md.
constexpr std::int32_t PREFETCH_ROWS = 16;

// Asks for the group `rows` neighbour steps from `row`. A prefetch never faults, so the address
// may lie past the image; it is formed as an integer so that no pointer leaves its buffer.
template <class V>
inline void PrefetchGroup(const float* row, std::ptrdiff_t step, std::int32_t rows) {
  const auto base = reinterpret_cast<std::uintptr_t>(row);
  const auto offset = static_cast<std::uintptr_t>(rows * step * std::ptrdiff_t{sizeof(float)});
  for (int c = 0; c < 3; ++c) {
    __builtin_prefetch(reinterpret_cast<const void*>(base + offset + c * V::N * sizeof(float)));
  }
}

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
template <class V, std::int32_t Stride>
inline bool ReachAlike(std::int32_t lanes, const std::int32_t (*back_runs)[Stride],
                       const std::int32_t (*forward_runs)[Stride], std::int32_t* back,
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
    if (!alike(back_runs[r], back[r]) || !alike(forward_runs[r], forward[r])) return false;
  }
  return true;
}

// ROW_BLOCK groups spaced Spacing neighbour steps apart (one row apart in a column pass, one
// group apart along a row), all of whose lanes in group j are opaque and reach back[j] taps
// backwards and forward[j] forwards, so that no lane stops before the others and the group's
// weight total is one number, weights[j]. The samples s steps from the first group serve
// group j with tap d = j * Spacing - s backwards and d = s - j * Spacing forwards; walking s
// away from the block keeps each group's taps in walk order, and each sample vector is loaded
// once for all groups. `source` and `destination` point at the first group.
//
// Legacy: a group's walk compares each sample with the one it visited before, which here is
// always the neighbouring sample one step nearer the block, except for its first forward sample,
// which follows its last backward one. Each comparison of neighbours is made once for all groups
// and counted per lane, walking away from the block; a group's neighbour comparisons are the
// counts between the two ends of its walk, and a non-zero difference clears its flag, as the
// same comparisons do one by one in the walk.
template <class V, bool Legacy, int Spacing, class Out>
inline void BlurSharedBlock(const TapTable& taps, const float* source, Out destination,
                            std::ptrdiff_t step, const std::int32_t* back,
                            const std::int32_t* forward, const float* weights) {
  constexpr int N = V::N;
  constexpr int B = ROW_BLOCK;
  constexpr std::int32_t LAST = (B - 1) * Spacing;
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
    lowest = Min(lowest, j * Spacing - back[j]);
    highest = Max(highest, j * Spacing + forward[j]);
  }

  // Legacy counts of differing neighbours (per channel lane), and their values where each
  // group's walk begins and ends.
  I changes[3];
  I near_end[B][3];
  I far_end[B][3];
  F previous[3];
  if constexpr (Legacy) {
    for (int c = 0; c < 3; ++c) {
      changes[c] = V::IntZero();
      previous[c] = V::Zero();
      for (int j = 0; j < B; ++j) near_end[j][c] = far_end[j][c] = V::IntZero();
    }
  }

  // Backward: pair s compares the samples s and s + 1 steps from the first group; group j's
  // backward pairs are j * Spacing - back[j] ... j * Spacing - 1.
  for (std::int32_t s = LAST; s >= lowest; --s) {
    const float* row = source + s * step;
    if constexpr (Spacing == 1) PrefetchGroup<V>(row, step, -PREFETCH_ROWS);
    F v[3];
    for (int c = 0; c < 3; ++c) {
      v[c] = V::Load(row + c * N);
      if constexpr (Legacy) {
        if (s < LAST) changes[c] = V::CountWhere(changes[c], V::Differs(v[c], previous[c]));
        previous[c] = v[c];
      }
    }
#pragma GCC unroll 8
    for (int j = 0; j < B; ++j) {
      const std::int32_t d = j * Spacing - s;
      if constexpr (Legacy) {
        if (d == 0) {
          for (int c = 0; c < 3; ++c) near_end[j][c] = changes[c];
        }
        if (d == back[j]) {
          for (int c = 0; c < 3; ++c) far_end[j][c] = changes[c];
        }
      }
      if (d < 0 || d > back[j]) continue;
      const F w = V::Set1(taps.centre[taps.back_sign * d]);
      for (int c = 0; c < 3; ++c) sums[j].colour[c] = V::Add(sums[j].colour[c], V::Mul(w, v[c]));
    }
  }
  if constexpr (Legacy) {
    for (int j = 0; j < B; ++j) {
      for (int c = 0; c < 3; ++c) {
        sums[j].differs[c] = V::NonZeroInts(V::IntSub(far_end[j][c], near_end[j][c]));
        near_end[j][c] = far_end[j][c] = V::IntZero();
        changes[c] = V::IntZero();
        previous[c] = V::Load(source + c * N);
      }
    }
  }

  // Forward: pair s compares the samples s - 1 and s steps from the first group; group j's
  // forward pairs are j * Spacing + 2 ... j * Spacing + forward[j]. Its first forward sample
  // follows its last backward one, back[j] steps back.
  for (std::int32_t s = 1; s <= highest; ++s) {
    const float* row = source + s * step;
    if constexpr (Spacing == 1) PrefetchGroup<V>(row, step, PREFETCH_ROWS);
    F v[3];
    for (int c = 0; c < 3; ++c) {
      v[c] = V::Load(row + c * N);
      if constexpr (Legacy) {
        changes[c] = V::CountWhere(changes[c], V::Differs(v[c], previous[c]));
        previous[c] = v[c];
      }
    }
#pragma GCC unroll 8
    for (int j = 0; j < B; ++j) {
      const std::int32_t d = s - j * Spacing;
      if constexpr (Legacy) {
        if (d == 1 && forward[j] >= 1) {
          const float* farthest = source + (j * Spacing - back[j]) * step;
          for (int c = 0; c < 3; ++c) {
            near_end[j][c] = changes[c];
            sums[j].differs[c] =
                V::Or(sums[j].differs[c], V::Differs(v[c], V::Load(farthest + c * N)));
          }
        }
        if (d == forward[j] && d >= 2) {
          for (int c = 0; c < 3; ++c) far_end[j][c] = changes[c];
        }
      }
      if (d < 1 || d > forward[j]) continue;
      const F w = V::Set1(taps.centre[d]);
      for (int c = 0; c < 3; ++c) sums[j].colour[c] = V::Add(sums[j].colour[c], V::Mul(w, v[c]));
    }
  }
  if constexpr (Legacy) {
    for (int j = 0; j < B; ++j) {
      for (int c = 0; c < 3; ++c) {
        if (forward[j] >= 2) {
          sums[j].differs[c] =
              V::Or(sums[j].differs[c], V::NonZeroInts(V::IntSub(far_end[j][c], near_end[j][c])));
        }
      }
    }
  }

  std::int32_t reaches[N];
  Fill(reaches, reaches + N, radius);
  const GroupReach<V> every_lane = ReachOf<V>(reaches, radius);
  for (int j = 0; j < B; ++j) {
    const std::ptrdiff_t at = j * Spacing * step;
    // Spacing 1: groups a row apart (the column pass); otherwise Spacing pixels along a row.
    const Out out =
        Spacing == 1 ? RowsOn(destination, j, step) : PixelsOn(destination, j * Spacing);
    WriteGroup<V, Legacy>(sums[j], every_lane, source + at, out, N);
  }
}

}  // namespace
}  // namespace tavik::fast
