// The fast passes with the plain forms' arguments, gathered into a pass set.
//
// Included only by the per-instruction-set files; see RunExtents.h for the unnamed namespace.
#pragma once

#include <cstdint>

#include "blur/MaskedPass.h"
#include "blur/PassSet.h"
#include "blur/fast/ChunkedPasses.h"
#include "blur/fast/GroupKernel.h"

namespace tavik::fast {
namespace {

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
  RowPass<V, false>(mask, source, destination, CurrentTaps(taps, radius), width, width, band_count,
                    band_start);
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
  ColumnPass<V, false>(mask, source, destination, CurrentTaps(taps, radius), width, height,
                       band_count, height, band_start);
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
  RowPass<V, true>(mask, source, destination, LegacyTaps(taps, radius), width, column_count,
                   row_count, band_start);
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
  ColumnPass<V, true>(mask, source, destination, LegacyTaps(taps, radius), width, height,
                      column_count, row_count, band_start);
}

// The pass set of one instruction set: what its file hands to FastPassSet.
template <class V>
PassSet PassesOver() {
  return PassSet{&CurrentRow<V>, &CurrentColumn<V>, &LegacyRow<V>, &LegacyColumn<V>};
}

}  // namespace
}  // namespace tavik::fast
