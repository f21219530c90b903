#include "inprocess_host/FrameWorlds.h"

namespace tavik::inprocess {
namespace {

bool SameShape(const WorldShape& a, const WorldShape& b) {
  return a.depth == b.depth && a.width == b.width && a.height == b.height &&
         a.row_padding == b.row_padding && a.order == b.order;
}

}  // namespace

void FrameWorlds::Prepare(const WorldShape& shape) {
  const bool production = policy_ == HostPolicy::PRODUCTION;
  if (production && input_ && SameShape(input_->Shape(), shape)) return;
  // The old pair goes first, so that two frames' worlds are never held at once.
  input_.reset();
  output_.reset();
  const PixelStart start = production ? PixelStart::UNFILLED : PixelStart::ZEROED;
  input_.emplace(shape, start);
  output_.emplace(shape, start);
  ++allocations_;
}

}  // namespace tavik::inprocess
