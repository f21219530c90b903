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
  // The caller fills the input world at once; the output world's first touch would otherwise fall
  // in the host's copy inside the render, one thread taking every fault.
  input_.emplace(shape, production ? PixelStart::UNFILLED : PixelStart::ZEROED);
  output_.emplace(shape, production ? PixelStart::COMMITTED : PixelStart::ZEROED);
  ++allocations_;
}

}  // namespace tavik::inprocess
