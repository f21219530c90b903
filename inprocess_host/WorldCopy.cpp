#include "inprocess_host/WorldCopy.h"

#include <algorithm>
#include <cstring>

namespace tavik::inprocess {

bool RectInside(const PF_LRect& rect, const PF_EffectWorld& world) {
  return rect.left >= 0 && rect.top >= 0 && rect.left <= rect.right && rect.top <= rect.bottom &&
         rect.right <= world.width && rect.bottom <= world.height;
}

void CopyWorldPixels(const PF_EffectWorld& src, const PF_LRect& src_rect, const PF_EffectWorld& dst,
                     const PF_LRect& dst_rect, std::size_t pixel_size) {
  const A_long width = std::min(src_rect.right - src_rect.left, dst_rect.right - dst_rect.left);
  const A_long height = std::min(src_rect.bottom - src_rect.top, dst_rect.bottom - dst_rect.top);
  const std::size_t row_bytes = static_cast<std::size_t>(width) * pixel_size;
  const auto pixel_step = static_cast<std::ptrdiff_t>(pixel_size);
  auto src_row = [&](A_long y) {
    return reinterpret_cast<const unsigned char*>(src.data) +
           static_cast<std::ptrdiff_t>(src.rowbytes) * (src_rect.top + y) +
           static_cast<std::ptrdiff_t>(src_rect.left) * pixel_step;
  };
  auto dst_row = [&](A_long y) {
    return reinterpret_cast<unsigned char*>(dst.data) +
           static_cast<std::ptrdiff_t>(dst.rowbytes) * (dst_rect.top + y) +
           static_cast<std::ptrdiff_t>(dst_rect.left) * pixel_step;
  };
  if (height <= 0 || row_bytes == 0) return;
  // Within one world, rows must be visited so that no source row is overwritten before it is
  // read: from the highest address down when the destination lies above the source in memory.
  const bool downward = dst_row(0) > src_row(0);
  const bool y_descending = downward == (dst.rowbytes > 0);
  for (A_long i = 0; i < height; ++i) {
    const A_long y = y_descending ? height - 1 - i : i;
    std::memmove(dst_row(y), src_row(y), row_bytes);
  }
}

}  // namespace tavik::inprocess
