// Legacy-mode masked pass, plain form.
//
// Each opaque pixel becomes the weighted mean of the run of opaque neighbours within K pixels on
// each side, entry K + d of the symmetric taps weighting the neighbour at signed offset d. Samples
// are visited in the order d = 0, -1, ..., -K, then 1, ..., K, and every product is rounded before
// it is added. Each visited sample is compared with the one visited before it: when none differs,
// the window is uniform and the pixel keeps its colour bit for bit instead of taking the rounded
// mean. A comparison involving a value that is not a number never counts as a difference, and
// such a value still becomes the sample that the next one is compared with; old projects were
// rendered that way, so the fast forms must follow it exactly.
#include <algorithm>
#include <cstddef>

#include "blur/MaskedPass.h"
#include "blur/PassWalk.h"

namespace tavik {
namespace {

bool Differs(float a, float b) { return a < b || a > b; }

void BlurPixel(const std::uint8_t* mask, const float* source, float* destination, const float* taps,
               std::ptrdiff_t p, const Walk& walk, std::int32_t radius) {
  if (mask[p] == 0) {
    CopyColour(source, destination, p);
    return;
  }
  float weight = 0.0f;
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
  bool uniform = true;
  const float* last = source + 3 * p;
  const float* centre = taps + radius;
  const auto visit = [&](std::int32_t offset, std::ptrdiff_t q) {
    const float w = centre[offset];
    const float* colour = source + 3 * q;
    weight += w;
    red += w * colour[0];
    green += w * colour[1];
    blue += w * colour[2];
    if (Differs(colour[0], last[0]) || Differs(colour[1], last[1]) || Differs(colour[2], last[2])) {
      uniform = false;
    }
    last = colour;
  };

  const std::int32_t backward = std::min(radius, walk.position);
  for (std::int32_t d = 0; d <= backward; ++d) {
    const std::ptrdiff_t q = p - d * walk.step;
    if (mask[q] == 0) break;
    visit(-d, q);
  }
  const std::int32_t forward = std::min(radius, walk.extent - 1 - walk.position);
  for (std::int32_t d = 1; d <= forward; ++d) {
    const std::ptrdiff_t q = p + d * walk.step;
    if (mask[q] == 0) break;
    visit(d, q);
  }

  if (uniform) {
    CopyColour(source, destination, p);
    return;
  }
  const float f = 1.0f / weight;
  float* out = destination + 3 * p;
  out[0] = f * red;
  out[1] = f * green;
  out[2] = f * blue;
}

}  // namespace

void LegacyRowPass(const std::uint8_t* mask, const float* source, float* destination,
                   const float* taps, std::int32_t width, std::int32_t /*height*/,
                   std::int32_t column_count, std::int32_t row_count, std::int32_t band_start,
                   std::int32_t radius) {
  for (std::int32_t y = band_start; y < band_start + row_count; ++y) {
    const std::ptrdiff_t row_start = std::ptrdiff_t{y} * width;
    for (std::int32_t x = 0; x < column_count; ++x) {
      BlurPixel(mask, source, destination, taps, row_start + x, Walk{1, x, width}, radius);
    }
  }
}

void LegacyColumnPass(const std::uint8_t* mask, const float* source, float* destination,
                      const float* taps, std::int32_t width, std::int32_t height,
                      std::int32_t column_count, std::int32_t row_count, std::int32_t band_start,
                      std::int32_t radius) {
  for (std::int32_t y = 0; y < row_count; ++y) {
    const std::ptrdiff_t row_start = std::ptrdiff_t{y} * width;
    for (std::int32_t x = band_start; x < band_start + column_count; ++x) {
      BlurPixel(mask, source, destination, taps, row_start + x, Walk{width, y, height}, radius);
    }
  }
}

}  // namespace tavik
