// The input and output worlds of a host's frames. The test host makes both afresh for every frame,
// pixels zeroed, so nothing of one frame can reach the next. The production host keeps them while
// frames keep their shape and hands them over unfilled, their pages resident: the caller writes
// every input pixel and the render writes every output pixel, so a fill would only cost a pass
// over each world.
#pragma once

#include <cstddef>
#include <optional>

#include "inprocess_host/HostPolicy.h"
#include "inprocess_host/HostWorld.h"

namespace tavik::inprocess {

class FrameWorlds {
 public:
  explicit FrameWorlds(HostPolicy policy) : policy_(policy) {}

  // Makes Input() and Output() worlds of `shape` for the next frame.
  void Prepare(const WorldShape& shape);
  // Valid after Prepare, until the next Prepare.
  HostWorld& Input() { return *input_; }
  HostWorld& Output() { return *output_; }

  // Pairs of worlds made so far; a reused pair is not counted.
  std::size_t Allocations() const { return allocations_; }

 private:
  HostPolicy policy_;
  std::optional<HostWorld> input_;
  std::optional<HostWorld> output_;
  std::size_t allocations_ = 0;
};

}  // namespace tavik::inprocess
