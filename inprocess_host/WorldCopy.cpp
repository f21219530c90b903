#include "inprocess_host/WorldCopy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "inprocess_host/ThreadShares.h"

namespace tavik::inprocess {
namespace {

// Below about this many bytes a second thread costs more than it saves.
constexpr std::size_t ROWS_SHARE_BYTES = std::size_t{4} << 20;

// From about this many bytes a copy stores around the caches: a 4K float world (133 MB) is far
// larger than any cache, so a store that first fetches the line it overwrites only adds a third
// stream of memory traffic; a 1080p world (33 MB) is read again soon enough to stay. Tuning
// constant: see bench/TUNING.md.
constexpr std::size_t STREAMING_COPY_BYTES = std::size_t{64} << 20;

// memcpy, with the destination's whole 16-byte-aligned pieces stored around the caches. Callers
// fence before their copy counts as done.
void CopyRowStreaming(unsigned char* dst, const unsigned char* src, std::size_t bytes) {
#if defined(__SSE2__)
  constexpr std::size_t PIECE = sizeof(__m128i);
  const std::size_t head =
      std::min(bytes, (PIECE - reinterpret_cast<std::uintptr_t>(dst) % PIECE) % PIECE);
  std::memcpy(dst, src, head);
  std::size_t at = head;
  for (; at + PIECE <= bytes; at += PIECE) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + at),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at)));
  }
  std::memcpy(dst + at, src + at, bytes - at);
#else
  std::memcpy(dst, src, bytes);
#endif
}

void FenceStreamingStores() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

}  // namespace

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
  const auto span = [&](auto row) {  // the bytes the region's rows cover, first and last
    const auto* first = reinterpret_cast<const unsigned char*>(row(0));
    const auto* last = reinterpret_cast<const unsigned char*>(row(height - 1));
    return std::make_pair(std::min(first, last), std::max(first, last) + row_bytes);
  };
  const auto [src_begin, src_end] = span(src_row);
  const auto [dst_begin, dst_end] = span(dst_row);
  if (src_end <= dst_begin || dst_end <= src_begin) {
    // Apart in memory: rows go in any order, shared among threads.
    const bool streaming = row_bytes * static_cast<std::size_t>(height) >= STREAMING_COPY_BYTES;
    RunInShares(static_cast<std::size_t>(height), 1, ROWS_SHARE_BYTES / row_bytes + 1,
                [&](std::size_t begin, std::size_t end) {
                  for (std::size_t y = begin; y < end; ++y) {
                    if (streaming) {
                      CopyRowStreaming(dst_row(A_long(y)), src_row(A_long(y)), row_bytes);
                    } else {
                      std::memcpy(dst_row(A_long(y)), src_row(A_long(y)), row_bytes);
                    }
                  }
                  if (streaming) FenceStreamingStores();
                });
    return;
  }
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
