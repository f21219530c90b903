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
  // Committed pages cost less than the faults of a first touch: the output world's would fall in
  // the host's copy inside the render, one thread taking every fault, and the input world's in
  // the caller's fill.
  input_.emplace(shape, production ? PixelStart::COMMITTED : PixelStart::ZEROED);
  output_.emplace(shape, production ? PixelStart::COMMITTED : PixelStart::ZEROED);
  ++allocations_;
}

}  // namespace tavik::inprocess
