// The pixel work of the host's world `copy`.
#pragma once

#include <cstddef>

#include "TavikHostApi.h"

namespace tavik::inprocess {

// Copies the pixels of `src_rect` in `src` to `dst_rect` in `dst`, all four channels, honouring
// each world's rowbytes. The region is the smaller width and height of the two rectangles,
// anchored at their top-left corners; both rectangles must lie inside their worlds. Overlapping
// source and destination are allowed.
void CopyWorldPixels(const PF_EffectWorld& src, const PF_LRect& src_rect, const PF_EffectWorld& dst,
                     const PF_LRect& dst_rect, std::size_t pixel_size);

// True when `rect` is well-formed and lies inside `world`.
bool RectInside(const PF_LRect& rect, const PF_EffectWorld& world);

}  // namespace tavik::inprocess
