// Rectangle union where an empty rectangle (left >= right or top >= bottom) contributes nothing.
#pragma once

#include "TavikHostApi.h"

namespace tavik {

inline bool IsEmptyRect(const PF_LRect& r) { return r.left >= r.right || r.top >= r.bottom; }

// Grows destination to cover source. An empty destination takes all four values of source,
// even when source is empty too.
inline void UnionRect(const PF_LRect& source, PF_LRect& destination) {
  if (IsEmptyRect(destination)) {
    destination = source;
    return;
  }
  if (IsEmptyRect(source)) return;
  if (source.left < destination.left) destination.left = source.left;
  if (source.top < destination.top) destination.top = source.top;
  if (source.right > destination.right) destination.right = source.right;
  if (source.bottom > destination.bottom) destination.bottom = source.bottom;
}

}  // namespace tavik
