#include "pipeline/PixelTransfer.h"

#include <algorithm>
#include <cstddef>

#include "pipeline/BandTable.h"
#include "pipeline/PixelConversions.h"

namespace tavik {
namespace {

// Row y of a world; rowbytes may be negative (bottom-up worlds) and y * rowbytes may exceed
// 32 bits.
template <typename Pixel, typename Byte>
Pixel* RowOf(const PF_EffectWorld& world, std::int32_t y) {
  Byte* base = reinterpret_cast<Byte*>(world.data);
  return reinterpret_cast<Pixel*>(base + std::ptrdiff_t{world.rowbytes} * y);
}

// One row's transfer touches that row's pixels and plane entries alone, so rows are shared out
// over a team of the passes' size; every value is converted exactly as in one loop, so the result
// does not depend on the team. Row loops count from the row's start, without 64-bit pixel
// indices, which keeps them in a form the compiler vectorises.
template <typename Pixel>
void CopyInRow(const Pixel* row, std::int32_t width, float* plane, std::uint8_t* mask) {
  using Convert = PixelConversion<Pixel>;
  for (std::int32_t x = 0; x < width; ++x) {
    plane[3 * x] = Convert::ToPlane(row[x].red);
    plane[3 * x + 1] = Convert::ToPlane(row[x].green);
    plane[3 * x + 2] = Convert::ToPlane(row[x].blue);
    mask[x] = Convert::Opacity(row[x].alpha);
  }
}

template <typename Pixel>
void WriteBackRow(const float* plane, std::int32_t columns, Pixel* row) {
  using Convert = PixelConversion<Pixel>;
  for (std::int32_t x = 0; x < columns; ++x) {
    row[x].red = Convert::FromPlane(plane[3 * x]);
    row[x].green = Convert::FromPlane(plane[3 * x + 1]);
    row[x].blue = Convert::FromPlane(plane[3 * x + 2]);
  }
}

}  // namespace

template <typename Pixel>
void CopyIn(const PF_EffectWorld& input, float* plane_a, std::uint8_t* mask) {
  const std::int32_t width = input.width;
  const std::int32_t height = input.height;
#pragma omp parallel for num_threads(BAND_COUNT) schedule(static) default(none) \
    shared(input, plane_a, mask, width, height)
  for (std::int32_t y = 0; y < height; ++y) {
    const std::ptrdiff_t first = std::ptrdiff_t{y} * width;
    CopyInRow(RowOf<const Pixel, const unsigned char>(input, y), width, plane_a + 3 * first,
              mask + first);
  }
}

template <typename Pixel>
void WriteBack(const float* plane_a, std::int32_t width, std::int32_t height,
               const PF_EffectWorld& output) {
  const std::int32_t rows = std::min(height, output.height);
  const std::int32_t columns = std::min(width, output.width);
#pragma omp parallel for num_threads(BAND_COUNT) schedule(static) default(none) \
    shared(plane_a, width, rows, columns, output)
  for (std::int32_t y = 0; y < rows; ++y) {
    WriteBackRow(plane_a + 3 * std::ptrdiff_t{y} * width, columns,
                 RowOf<Pixel, unsigned char>(output, y));
  }
}

template void CopyIn<PF_Pixel8>(const PF_EffectWorld&, float*, std::uint8_t*);
template void CopyIn<PF_Pixel16>(const PF_EffectWorld&, float*, std::uint8_t*);
template void CopyIn<PF_PixelFloat>(const PF_EffectWorld&, float*, std::uint8_t*);
template void WriteBack<PF_Pixel8>(const float*, std::int32_t, std::int32_t, const PF_EffectWorld&);
template void WriteBack<PF_Pixel16>(const float*, std::int32_t, std::int32_t,
                                    const PF_EffectWorld&);
template void WriteBack<PF_PixelFloat>(const float*, std::int32_t, std::int32_t,
                                       const PF_EffectWorld&);

}  // namespace tavik
