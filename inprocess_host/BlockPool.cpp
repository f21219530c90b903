/*
 * Recycles memory blocks through a list sorted by capacity, which lets both taking and giving back
 * find their place by binary search. The running total of idle bytes must change with every
 * insertion and removal, because trimming relies on it.
 */
#include "inprocess_host/BlockPool.h"

#include <algorithm>
#include <utility>

namespace tavik::inprocess {

namespace {
bool SmallerThan(const PoolBlock& block, std::size_t size) { return block.capacity < size; }
}  // namespace

PoolBlock NewPoolBlock(std::size_t size) {
  PoolBlock block;
  block.bytes = AllocateBlock(size, BlockUse::WORK);
  if (block.bytes) block.capacity = std::max<std::size_t>(size, 1);
  return block;
}

PoolBlock BlockPool::Take(std::size_t size) {
  const std::size_t wanted = std::max<std::size_t>(size, 1);
  const auto fit = std::lower_bound(idle_.begin(), idle_.end(), wanted, SmallerThan);
  if (fit != idle_.end()) {
    PoolBlock block = std::move(*fit);
    idle_.erase(fit);
    // The whole capacity leaves the total, not the size asked for: a request for 100 served by a
    // block of 4096 subtracts 4096.
    idle_bytes_ -= block.capacity;
    return block;
  }
  PoolBlock block = NewPoolBlock(wanted);
  if (block.bytes) ++allocations_;
  return block;
}

void BlockPool::Give(PoolBlock block, std::size_t idle_limit) {
  if (!block.bytes) return;
  const auto at = std::lower_bound(idle_.begin(), idle_.end(), block.capacity, SmallerThan);
  idle_bytes_ += block.capacity;
  idle_.insert(at, std::move(block));
  // With 10, 20 and 40 idle and a limit of 65, the total of 70 drops the 10 and stops at 60. The
  // block just given can itself be dropped.
  while (idle_bytes_ > idle_limit && !idle_.empty()) {
    idle_bytes_ -= idle_.front().capacity;
    idle_.erase(idle_.begin());
  }
}

void BlockPool::Release() {
  idle_.clear();
  idle_bytes_ = 0;
}

}  // namespace tavik::inprocess
