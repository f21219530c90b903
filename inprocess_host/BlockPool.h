// Memory blocks kept for reuse between frames: a frame's work buffers come back at its end and
// serve the next frame's requests of the same or a smaller size without new pages or a fill. The
// idle blocks never add up to more than a bound; beyond it the smallest are released first, as
// they are the likeliest leftovers of smaller frames.
#pragma once

#include <cstddef>
#include <vector>

#include "inprocess_host/LargeBlock.h"

namespace tavik::inprocess {

struct PoolBlock {
  BlockBytes bytes;
  std::size_t capacity = 0;
};

// A new block of `size` bytes (0 counts as 1) from the system, uninitialised; empty when memory
// runs out.
PoolBlock NewPoolBlock(std::size_t size);

class BlockPool {
 public:
  // A block of at least `size` bytes (size 0 counts as 1): the smallest idle one that fits, or a
  // new one; its bytes are whatever the last user left. An empty block when memory runs out.
  PoolBlock Take(std::size_t size);
  // Keeps `block` for reuse, then releases the smallest idle blocks while the idle total passes
  // `idle_limit`.
  void Give(PoolBlock block, std::size_t idle_limit);

  // Returns every idle block to the system.
  void Release();

  std::size_t IdleBytes() const { return idle_bytes_; }
  // Blocks obtained from the system so far.
  std::size_t Allocations() const { return allocations_; }

 private:
  std::vector<PoolBlock> idle_;  // by capacity, ascending
  std::size_t idle_bytes_ = 0;
  std::size_t allocations_ = 0;
};

}  // namespace tavik::inprocess
