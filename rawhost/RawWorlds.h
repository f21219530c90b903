// Worlds: a PF_LayerDef record of the published size over a pixel block the host owns, rows of
// the frame's width with padding after each, row 0 first or last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rawhost/RawHost.h"

namespace tavik::rawhost {

// A world of the frame's size: `padding` bytes after each row, row 0 last when bottom-up. Pixels
// start zeroed, padding bytes hold PADDING_BYTE.
RawWorld MakeWorld(const RawFrame& frame, std::size_t pixel_size, std::int32_t padding,
                   bool bottom_up);

constexpr unsigned char PADDING_BYTE = 0xA5;

// The first byte of row y, by the record's data pointer and row stride.
unsigned char* RowOf(const RawWorld& world, std::int32_t y);

// The pixel bytes of a world, row 0 first, without padding.
std::vector<unsigned char> WorldPixels(const RawWorld& world, std::int32_t height);

// The utility callbacks' copy: the pixels of `src_rect` of one world record into `dst_rect` of
// another (each rectangle null for the whole world), as much as fits both.
void CopyWorld(const void* src, const void* dst, const void* src_rect, const void* dst_rect,
               std::size_t pixel_size);

}  // namespace tavik::rawhost
