// The fast passes with the plain forms' arguments, gathered into a pass set.
//
// Included only by the per-instruction-set files; see RunExtents.h for the unnamed namespace.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blur/MaskedPass.h"
#include "blur/PassSet.h"
#include "blur/fast/ChunkedPasses.h"
#include "blur/fast/GroupKernel.h"

namespace tavik::fast {
namespace {

// V with its whole-group stores going around the caches: a pass over planes far larger than any
// processor's last-level cache evicts what it writes long before the next pass reads it, so a
// write that first fetches the line it overwrites only adds a third stream of memory traffic.
// A group that does not start on the vector's alignment (a plane that does not, or rows that are
// not a whole number of groups long) stores as before.
template <class V>
struct Streaming : V {
  static void Store(float* p, typename V::F v) {
    if (reinterpret_cast<std::uintptr_t>(p) % V::STREAM_ALIGNMENT == 0) {
      V::StoreStreaming(p, v);
    } else {
      V::Store(p, v);
    }
  }
};

// Planes of 1920 x 1080 pixels (25 MB) pass faster through the caches, 3840 x 2160 (100 MB) around
// them. Tuning constant: see bench/TUNING.md.
constexpr std::size_t STREAMING_PLANE_BYTES = std::size_t{64} << 20;

inline bool StreamsPlane(std::int32_t width, std::int32_t height) {
  return std::size_t(width) * std::size_t(height) * 3 * sizeof(float) >= STREAMING_PLANE_BYTES;
}

// Runs pass<V> or pass<Streaming<V>> by the plane's size; streaming stores are ordered only by a
// fence, which makes them visible before the band's thread reaches the join.
template <class V, class Pass>
void WithStores(std::int32_t width, std::int32_t height, const Pass& pass) {
  if (StreamsPlane(width, height)) {
    pass(Streaming<V>{});
    V::FenceStreamingStores();
  } else {
    pass(V{});
  }
}

// The four passes with the plain forms' arguments. A negative radius, which no schedule passes,
// is left to the plain forms.
template <class V>
void CurrentRow(const std::uint8_t* mask, const float* source, float* destination,
                const float* taps, std::int32_t width, std::int32_t height, std::int32_t band_count,
                std::int32_t band_start, std::int32_t radius) {
  if (radius < 0) {
    tavik::CurrentRowPass(mask, source, destination, taps, width, height, band_count, band_start,
                          radius);
    return;
  }
  if (band_count <= 0) return;
  WithStores<V>(width, height, [&](auto v) {
    RowPass<decltype(v), false>(mask, PlaneRows{source, width}, PlaneOutput{destination, width},
                                CurrentTaps(taps, radius), width, width, band_count, band_start);
  });
}

template <class V>
void CurrentColumn(const std::uint8_t* mask, const float* source, float* destination,
                   const float* taps, std::int32_t width, std::int32_t height,
                   std::int32_t band_count, std::int32_t band_start, std::int32_t radius) {
  if (radius < 0) {
    tavik::CurrentColumnPass(mask, source, destination, taps, width, height, band_count, band_start,
                             radius);
    return;
  }
  if (band_count <= 0) return;
  WithStores<V>(width, height, [&](auto v) {
    ColumnPass<decltype(v), false>(mask, source, PlaneOutput{destination, width},
                                   CurrentTaps(taps, radius), width, height, band_count, height,
                                   band_start);
  });
}

template <class V>
void LegacyRow(const std::uint8_t* mask, const float* source, float* destination, const float* taps,
               std::int32_t width, std::int32_t height, std::int32_t column_count,
               std::int32_t row_count, std::int32_t band_start, std::int32_t radius) {
  if (radius < 0) {
    tavik::LegacyRowPass(mask, source, destination, taps, width, height, column_count, row_count,
                         band_start, radius);
    return;
  }
  if (column_count <= 0 || row_count <= 0) return;
  WithStores<V>(width, height, [&](auto v) {
    RowPass<decltype(v), true>(mask, PlaneRows{source, width}, PlaneOutput{destination, width},
                               LegacyTaps(taps, radius), width, column_count, row_count,
                               band_start);
  });
}

template <class V>
void LegacyColumn(const std::uint8_t* mask, const float* source, float* destination,
                  const float* taps, std::int32_t width, std::int32_t height,
                  std::int32_t column_count, std::int32_t row_count, std::int32_t band_start,
                  std::int32_t radius) {
  if (radius < 0) {
    tavik::LegacyColumnPass(mask, source, destination, taps, width, height, column_count, row_count,
                            band_start, radius);
    return;
  }
  if (column_count <= 0 || row_count <= 0) return;
  WithStores<V>(width, height, [&](auto v) {
    ColumnPass<decltype(v), true>(mask, source, PlaneOutput{destination, width},
                                  LegacyTaps(taps, radius), width, height, column_count, row_count,
                                  band_start);
  });
}

// A frame's last current-mode pass, row (Rows) or column, into its float pixels. Their rows are
// walked once, each pixel's colour written between an alpha that stays, so the stores keep to the
// caches.
template <class V, bool Rows>
void CurrentToPixels(const std::uint8_t* mask, const float* source, const float* taps,
                     std::int32_t width, std::int32_t height, std::int32_t band_count,
                     std::int32_t band_start, std::int32_t radius, const FloatPixelRows& output) {
  if (radius < 0) {
    const CurrentPassToPixelsFn plain =
        Rows ? &tavik::CurrentRowPassToPixels : &tavik::CurrentColumnPassToPixels;
    plain(mask, source, taps, width, height, band_count, band_start, radius, output);
    return;
  }
  if (band_count <= 0) return;
  const TapTable table = CurrentTaps(taps, radius);
  if constexpr (Rows) {
    RowPass<V, false>(mask, PlaneRows{source, width}, PixelsOutput{output}, table, width, width,
                      band_count, band_start);
  } else {
    ColumnPass<V, false>(mask, source, PixelsOutput{output}, table, width, height, band_count,
                         height, band_start);
  }
}

// A float frame's first row pass, from its pixels.
template <class V>
void CurrentRowFromPixels(const FloatPixelRows& input, std::uint8_t* mask, float* spare,
                          float* destination, const float* taps, std::int32_t width,
                          std::int32_t height, std::int32_t band_count, std::int32_t band_start,
                          std::int32_t radius) {
  if (radius < 0) {
    tavik::CurrentRowPassFromPixels(input, mask, spare, destination, taps, width, height,
                                    band_count, band_start, radius);
    return;
  }
  if (band_count <= 0) return;
  const PixelRows<V> rows{input, mask, spare + 3 * std::ptrdiff_t{band_start} * width, width,
                          std::ptrdiff_t{band_start} + band_count};
  WithStores<V>(width, height, [&](auto v) {
    RowPass<decltype(v), false>(mask, rows, PlaneOutput{destination, width},
                                CurrentTaps(taps, radius), width, width, band_count, band_start);
  });
}

// The pass set of one instruction set: what its file hands to FastPassSet.
template <class V>
PassSet PassesOver() {
  return PassSet{&CurrentRow<V>,          &CurrentColumn<V>,         &LegacyRow<V>,
                 &LegacyColumn<V>,        &CurrentToPixels<V, true>, &CurrentToPixels<V, false>,
                 &CurrentRowFromPixels<V>};
}

}  // namespace
}  // namespace tavik::fast
