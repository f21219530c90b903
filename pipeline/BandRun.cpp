#include "pipeline/BandRun.h"

namespace tavik {
namespace {

// Six sections, one per band, in one parallel region that asks for a team of six. The request
// is made on the region itself rather than through omp_set_num_threads, so the calling thread's
// settings are left as they were. The region's end is the join: no band is still running when
// this returns. With a smaller team the same six sections run on fewer threads.
template <typename BandJob>
void RunSixBands(const BandJob& band) {
  static_assert(BAND_COUNT == 6, "one section per band");
#pragma omp parallel sections num_threads(BAND_COUNT) default(none) shared(band)
  {
#pragma omp section
    band(0);
#pragma omp section
    band(1);
#pragma omp section
    band(2);
#pragma omp section
    band(3);
#pragma omp section
    band(4);
#pragma omp section
    band(5);
  }
}

}  // namespace

void RunCurrentBands(CurrentPassFn pass, const BandTable& bands, const PassBuffers& buffers,
                     std::int32_t radius) {
  RunSixBands([&](int i) {
    pass(buffers.mask, buffers.source, buffers.destination, buffers.taps, buffers.width,
         buffers.height, bands.counts[i], bands.starts[i], radius);
  });
}

void RunCurrentBandsToPixels(CurrentPassToPixelsFn pass, const BandTable& bands,
                             const PassBuffers& buffers, std::int32_t radius,
                             const FloatPixelRows& output) {
  RunSixBands([&](int i) {
    pass(buffers.mask, buffers.source, buffers.taps, buffers.width, buffers.height, bands.counts[i],
         bands.starts[i], radius, output);
  });
}

void RunCurrentRowBandsFromPixels(CurrentPassFromPixelsFn pass, const BandTable& row_bands,
                                  const PixelPassBuffers& buffers, std::int32_t radius) {
  RunSixBands([&](int i) {
    pass(buffers.input, buffers.mask, buffers.spare, buffers.destination, buffers.taps,
         buffers.width, buffers.height, row_bands.counts[i], row_bands.starts[i], radius);
  });
}

void RunLegacyRowBands(LegacyPassFn pass, const BandTable& row_bands, const PassBuffers& buffers,
                       std::int32_t radius) {
  RunSixBands([&](int i) {
    pass(buffers.mask, buffers.source, buffers.destination, buffers.taps, buffers.width,
         buffers.height, buffers.width, row_bands.counts[i], row_bands.starts[i], radius);
  });
}

void RunLegacyColumnBands(LegacyPassFn pass, const BandTable& column_bands,
                          const PassBuffers& buffers, std::int32_t radius) {
  RunSixBands([&](int i) {
    pass(buffers.mask, buffers.source, buffers.destination, buffers.taps, buffers.width,
         buffers.height, column_bands.counts[i], buffers.height, column_bands.starts[i], radius);
  });
}

}  // namespace tavik
