/*
 * Builds pixel blocks together with the byte records that describe them, and walks their rows. The
 * shared rule is that row y starts at the record's data pointer plus y times its row bytes. For a
 * bottom-up world the pointer is set to the block's last row and the row bytes are negative, so
 * reading and copying need no separate case. The record points into the world's own block: a copy
 * of both would still point at the first block.
 */
#include "rawhost/RawWorlds.h"

#include <algorithm>
#include <cstring>

#include "rawhost/PublishedOffsets.h"
#include "rawhost/RecordBytes.h"

namespace tavik::rawhost {
namespace {

// A rectangle of a world record: the one given, or the whole world.
Rect RectIn(const void* world, const void* rect) {
  // The rectangle is used as given, without clipping to the world, so it has to lie inside it.
  if (rect != nullptr) return GetRect(rect, 0);
  return {0, 0, Get<std::int32_t>(world, published::WORLD_WIDTH),
          Get<std::int32_t>(world, published::WORLD_HEIGHT)};
}

}  // namespace

// For a 3 by 2 frame with 8-byte pixels and 8 bytes of padding, a row has 24 pixel bytes, the
// stride is 32 and the block 64. Bottom-up, the data pointer is at byte 32 and the row bytes are
// -32, which puts row 1 at byte 0.
RawWorld MakeWorld(const RawFrame& frame, std::size_t pixel_size, std::int32_t padding,
                   bool bottom_up) {
  RawWorld world;
  world.row_bytes = pixel_size * static_cast<std::size_t>(frame.width);
  world.stride = world.row_bytes + static_cast<std::size_t>(padding);
  // Fills the whole block with the padding mark first; the loop below then zeroes the pixels
  // alone. At least one byte is allocated, so an empty frame still has a block to point to.
  world.block.assign(
      std::max<std::size_t>(world.stride * static_cast<std::size_t>(frame.height), 1),
      PADDING_BYTE);
  // Without the height test, an empty frame would compute row -1 and wrap around in the unsigned
  // cast.
  const bool flip = bottom_up && frame.height > 0;
  unsigned char* first =
      world.block.data() + (flip ? world.stride * static_cast<std::size_t>(frame.height - 1) : 0);
  world.record.assign(published::WORLD_SIZE, 0);
  unsigned char* record = world.record.data();
  Put<std::int32_t>(record, published::WORLD_FLAGS,
                    frame.bits == 16 ? published::WORLD_FLAG_DEEP : 0);
  Put(record, published::WORLD_DATA, first);
  Put(record, published::WORLD_ROWBYTES, static_cast<std::int32_t>(world.stride) * (flip ? -1 : 1));
  Put(record, published::WORLD_WIDTH, frame.width);
  Put(record, published::WORLD_HEIGHT, frame.height);
  PutRect(record, published::WORLD_EXTENT_HINT, {0, 0, frame.width, frame.height});
  PutRational(record, published::WORLD_PIX_ASPECT_RATIO, 1, 1);
  for (std::int32_t y = 0; y < frame.height; ++y) {
    // Clears row_bytes and not the stride, which would wipe out the padding mark.
    std::memset(first + Get<std::int32_t>(record, published::WORLD_ROWBYTES) * y, 0,
                world.row_bytes);
  }
  return world;
}

// The row bytes are widened before the multiplication, so a large or negative offset is computed
// at pointer width.
unsigned char* RowOf(const RawWorld& world, std::int32_t y) {
  return Get<unsigned char*>(world.record.data(), published::WORLD_DATA) +
         std::ptrdiff_t{Get<std::int32_t>(world.record.data(), published::WORLD_ROWBYTES)} * y;
}

// The height must not exceed the world's own, as the rows are read without a check.
std::vector<unsigned char> WorldPixels(const RawWorld& world, std::int32_t height) {
  std::vector<unsigned char> bytes;
  for (std::int32_t y = 0; y < height; ++y) {
    const unsigned char* row = RowOf(world, y);
    bytes.insert(bytes.end(), row, row + world.row_bytes);
  }
  return bytes;
}

// Copies without scaling, from the top left corner of both rectangles. A 10 by 4 source into a 6
// by 8 target copies 6 by 4 pixels and leaves the other target rows alone.
void CopyWorld(const void* src, const void* dst, const void* src_rect, const void* dst_rect,
               std::size_t pixel_size) {
  const Rect from = RectIn(src, src_rect);
  const Rect to = RectIn(dst, dst_rect);
  const std::int32_t width = std::min(from.right - from.left, to.right - to.left);
  const std::int32_t height = std::min(from.bottom - from.top, to.bottom - to.top);
  auto* src_data = Get<unsigned char*>(src, published::WORLD_DATA);
  auto* dst_data = Get<unsigned char*>(dst, published::WORLD_DATA);
  // Signed and wide, since bottom-up worlds have negative row bytes.
  const auto src_rowbytes = std::ptrdiff_t{Get<std::int32_t>(src, published::WORLD_ROWBYTES)};
  const auto dst_rowbytes = std::ptrdiff_t{Get<std::int32_t>(dst, published::WORLD_ROWBYTES)};
  const auto pixel = static_cast<std::ptrdiff_t>(pixel_size);
  for (std::int32_t y = 0; y < height; ++y) {
    // memmove allows the source and target spans of one row to overlap, which memcpy does not.
    std::memmove(dst_data + dst_rowbytes * (to.top + y) + pixel * to.left,
                 src_data + src_rowbytes * (from.top + y) + pixel * from.left,
                 static_cast<std::size_t>(width) * pixel_size);
  }
}

}  // namespace tavik::rawhost
