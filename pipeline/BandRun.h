// One masked pass over the whole image as six band jobs on a requested team of six threads.
// Each call returns only when all six bands are done. The band run knows nothing of the pass's
// arithmetic; the pass knows nothing of threads.
#pragma once

#include <cstdint>

#include "blur/PassSet.h"
#include "pipeline/BandTable.h"

namespace tavik {

// The shared inputs of one pass. Sections read mask, source and taps and write disjoint bands
// of destination, which must not be the source.
struct PassBuffers {
  const std::uint8_t* mask;
  const float* source;
  float* destination;
  const float* taps;
  std::int32_t width;
  std::int32_t height;
};

// The inputs of a row pass that takes its source from a float frame's pixels: besides its
// destination band it writes its rows of the mask and of `spare`.
struct PixelPassBuffers {
  FloatPixelRows input;
  std::uint8_t* mask;
  float* spare;
  float* destination;
  const float* taps;
  std::int32_t width;
  std::int32_t height;
};

// Current-mode row or column pass; band i gets (counts[i], starts[i], radius). Row passes take
// the row table, column passes the column table.
void RunCurrentBands(CurrentPassFn pass, const BandTable& bands, const PassBuffers& buffers,
                     std::int32_t radius);

// Current-mode row or column pass whose results go straight into `output` rather than a plane;
// buffers.destination is not used.
void RunCurrentBandsToPixels(CurrentPassToPixelsFn pass, const BandTable& bands,
                             const PassBuffers& buffers, std::int32_t radius,
                             const FloatPixelRows& output);

// Current-mode row pass from a frame's pixels over the row table.
void RunCurrentRowBandsFromPixels(CurrentPassFromPixelsFn pass, const BandTable& row_bands,
                                  const PixelPassBuffers& buffers, std::int32_t radius);

// Legacy row pass over the row table: band i gets (width, counts[i], starts[i], K).
void RunLegacyRowBands(LegacyPassFn pass, const BandTable& row_bands, const PassBuffers& buffers,
                       std::int32_t radius);

// Legacy column pass over the column table: band i gets (counts[i], height, starts[i], K).
void RunLegacyColumnBands(LegacyPassFn pass, const BandTable& column_bands,
                          const PassBuffers& buffers, std::int32_t radius);

}  // namespace tavik
