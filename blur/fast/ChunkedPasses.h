// The fast row and column passes over a band: run extents found a chunk at a time on the stack,
// then the chunk's pixels blurred by shared-load blocks where they fit and by group blocks
// elsewhere.
//
// Included only by the per-instruction-set files; see RunExtents.h for the unnamed namespace.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blur/FloatPixelRows.h"
#include "blur/fast/GroupKernel.h"
#include "blur/fast/OwnAlgorithms.h"
#include "blur/fast/RunExtents.h"
#include "blur/fast/SharedLoads.h"

namespace tavik::fast {
namespace {

// `count` adjacent pixels of a row: where ROW_BLOCK whole groups all reach a radius of at least
// their own span, they share their loads; elsewhere blocks go as BlurSpan has them.
template <class V, bool Legacy, class Out>
inline void BlurRowSpan(const TapTable& taps, const float* source, Out destination,
                        const std::int32_t* back_runs, const std::int32_t* forward_runs,
                        std::int32_t count) {
  constexpr std::int32_t SHARED = ROW_BLOCK * V::N;
  std::int32_t reach[ROW_BLOCK];
  float weights[ROW_BLOCK];
  Fill(reach, reach + ROW_BLOCK, taps.radius);
  Fill(weights, weights + ROW_BLOCK, taps.full_weight);
  std::int32_t i = 0;
  if (taps.radius >= (ROW_BLOCK - 1) * V::N) {
    for (; i + SHARED <= count; i += SHARED) {
      if (AllReach<V>(taps.radius, back_runs + i, SHARED) &&
          AllReach<V>(taps.radius, forward_runs + i, SHARED)) {
        BlurSharedBlock<V, Legacy, V::N>(taps, source + 3 * i, PixelsOn(destination, i), 3, reach,
                                         reach, weights);
      } else {
        BlurSpan<V, Legacy>(taps, source + 3 * i, PixelsOn(destination, i), 3, back_runs + i,
                            forward_runs + i, SHARED);
      }
    }
  }
  BlurSpan<V, Legacy>(taps, source + 3 * i, PixelsOn(destination, i), 3, back_runs + i,
                      forward_runs + i, count - i);
}

// Pixels per chunk of a row: the run extents of a chunk live on the stack. Tuning constant:
// bench/TUNING.md has the command that measures it and the figures.
constexpr std::int32_t ROW_CHUNK = 256;

// A row pass's source rows in a plane.
struct PlaneRows {
  const float* plane;
  std::int32_t width;
  const float* Take(std::ptrdiff_t y) const { return plane + 3 * y * width; }
  void Ahead(std::ptrdiff_t /*y*/, std::int32_t /*x0*/, std::int32_t /*count*/) const {}
};

// A row pass's source rows in a float frame's pixels: each row's colours are taken into one spare
// row, which the caches keep while the row is blurred, and its opacity into the mask, a group at a
// time (V::TakePixels) and the last pixels one by one. The next row's pixels are fetched a chunk
// at a time while this one is blurred, so that reading the frame overlaps the arithmetic rather
// than preceding it.
template <class V>
struct PixelRows {
  FloatPixelRows pixels;
  std::uint8_t* mask;
  float* colours;
  std::int32_t width;
  std::ptrdiff_t end;  // one past the last row the pass takes
  const float* Take(std::ptrdiff_t y) const {
    const unsigned char* row = pixels.first + y * pixels.row_bytes;
    std::uint8_t* row_mask = mask + y * width;
    std::int32_t x = 0;
    for (; x + V::N <= width; x += V::N) V::TakePixels(row + 16 * x, colours + 3 * x, row_mask + x);
    TakeRow(FloatPixelRows{pixels.first + 16 * x, pixels.row_bytes}, y, width - x, colours + 3 * x,
            row_mask + x);
    return colours;
  }
  void Ahead(std::ptrdiff_t y, std::int32_t x0, std::int32_t count) const {
    if (y + 1 >= end) return;
    const unsigned char* next = pixels.first + (y + 1) * pixels.row_bytes;
    for (std::ptrdiff_t b = 16 * std::ptrdiff_t{x0}; b < 16 * std::ptrdiff_t{x0 + count}; b += 64) {
      __builtin_prefetch(next + b, 0, 2);
    }
  }
};

// Rows [row_start, row_start + row_count), columns [0, column_count) of each, from `rows`
// (PlaneRows or PixelRows) into `output` (PlaneOutput or PixelsOutput).
template <class V, bool Legacy, class Rows, class Output>
void RowPass(const std::uint8_t* mask, const Rows& rows, const Output& output, const TapTable& taps,
             std::int32_t width, std::int32_t column_count, std::int32_t row_count,
             std::int32_t row_start) {
  static_assert(
      ROW_CHUNK % (V::N * V::CURRENT_BLOCK) == 0 && ROW_CHUNK % (V::N * V::LEGACY_BLOCK) == 0,
      "chunks hold whole blocks");
  std::int32_t back_runs[ROW_CHUNK + V::N];
  std::int32_t forward_runs[ROW_CHUNK + V::N];
  for (std::int32_t y = row_start; y < row_start + row_count; ++y) {
    const float* source = rows.Take(y);
    const std::uint8_t* row_mask = mask + std::ptrdiff_t{y} * width;
    std::int32_t last_gap = -1;
    for (std::int32_t x0 = 0; x0 < column_count; x0 += ROW_CHUNK) {
      const std::int32_t count = Min(ROW_CHUNK, column_count - x0);
      rows.Ahead(y, x0, count);
      RowReach(row_mask, width, taps.radius, x0, count, last_gap, back_runs, forward_runs);
      for (std::int32_t i = count; i < count + V::N; ++i) back_runs[i] = forward_runs[i] = NO_RUN;
      BlurRowSpan<V, Legacy>(taps, source + 3 * x0, output.At(y, x0), back_runs, forward_runs,
                             count);
    }
  }
}

// Rows per chunk of a column strip. Tuning constant: see bench/TUNING.md.
constexpr std::int32_t COLUMN_CHUNK = 32;

// Columns [column_start, column_start + column_count), rows [0, row_count) of each. Strips of
// StripBlocks blocks of adjacent columns go down the image together, one block per row.
template <class V, bool Legacy, std::int32_t StripBlocks, class Output>
void ColumnStrips(const std::uint8_t* mask, const float* source, const Output& output,
                  const TapTable& taps, std::int32_t width, std::int32_t height,
                  std::int32_t column_count, std::int32_t row_count, std::int32_t column_start) {
  constexpr std::int32_t STRIP = V::N * (Legacy ? V::LEGACY_BLOCK : V::CURRENT_BLOCK) * StripBlocks;
  constexpr std::int32_t LANE_STRIDE = STRIP + V::N;
  std::int32_t back_runs[COLUMN_CHUNK][LANE_STRIDE];
  std::int32_t forward_runs[COLUMN_CHUNK][LANE_STRIDE];
  std::int32_t last_gap[STRIP];
  const std::ptrdiff_t step = std::ptrdiff_t{3} * width;
  for (std::int32_t x0 = column_start; x0 < column_start + column_count; x0 += STRIP) {
    const std::int32_t lanes = Min(STRIP, column_start + column_count - x0);
    for (std::int32_t r = 0; r < COLUMN_CHUNK; ++r) {
      for (std::int32_t l = lanes; l < LANE_STRIDE; ++l)
        back_runs[r][l] = forward_runs[r][l] = NO_RUN;
    }
    Fill(last_gap, last_gap + STRIP, -1);
    for (std::int32_t y0 = 0; y0 < row_count; y0 += COLUMN_CHUNK) {
      const std::int32_t rows = Min(COLUMN_CHUNK, row_count - y0);
      ColumnReach<STRIP>(mask + x0, width, height, taps.radius, y0, rows, lanes, last_gap,
                         &back_runs[0][0], &forward_runs[0][0], LANE_STRIDE);
      for (std::int32_t r = 0; r < rows;) {
        const std::ptrdiff_t at = 3 * (std::ptrdiff_t{y0 + r} * width + x0);
        const auto destination = output.At(y0 + r, x0);
        std::int32_t back[ROW_BLOCK];
        std::int32_t forward[ROW_BLOCK];
        if (r + ROW_BLOCK <= rows && lanes == STRIP &&
            ReachAlike<V, LANE_STRIDE>(STRIP, back_runs + r, forward_runs + r, back, forward)) {
          float weights[ROW_BLOCK];
          for (std::int32_t j = 0; j < ROW_BLOCK; ++j) {
            weights[j] = back[j] == taps.radius && forward[j] == taps.radius
                             ? taps.full_weight
                             : SumInWalkOrder(taps, back[j], forward[j]);
          }
          for (std::int32_t g = 0; g < STRIP; g += V::N) {
            BlurSharedBlock<V, Legacy, 1>(taps, source + at + 3 * g, PixelsOn(destination, g), step,
                                          back, forward, weights);
          }
          r += ROW_BLOCK;
          continue;
        }
        BlurSpan<V, Legacy>(taps, source + at, destination, step, back_runs[r], forward_runs[r],
                            lanes);
        ++r;
      }
    }
  }
}

// A column strip reads a piece of each row it walks, one image row apart; longer pieces come from
// memory faster, but the rows of a walk must stay in the second-level cache while the strip goes
// down the image, so only short walks take the wide strips. Tuning constants: see
// bench/TUNING.md.
constexpr std::int32_t WIDE_STRIP_BLOCKS = 2;
constexpr std::int32_t WIDE_STRIP_RADIUS = 32;

template <class V, bool Legacy, class Output>
void ColumnPass(const std::uint8_t* mask, const float* source, const Output& output,
                const TapTable& taps, std::int32_t width, std::int32_t height,
                std::int32_t column_count, std::int32_t row_count, std::int32_t column_start) {
  if (taps.radius <= WIDE_STRIP_RADIUS) {
    ColumnStrips<V, Legacy, WIDE_STRIP_BLOCKS>(mask, source, output, taps, width, height,
                                               column_count, row_count, column_start);
  } else {
    ColumnStrips<V, Legacy, 1>(mask, source, output, taps, width, height, column_count, row_count,
                               column_start);
  }
}

}  // namespace
}  // namespace tavik::fast
