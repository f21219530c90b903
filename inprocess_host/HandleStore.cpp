/*
 * Hands out memory blocks behind handles and mirrors every block and lock in the ledger. A handle
 * is looked up in the map before use, so an unknown one is reported and never dereferenced. Live
 * and peak byte totals follow New and Dispose; the peak also bounds how much the pool keeps idle
 * when a block is disposed.
 */
#include "inprocess_host/HandleStore.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>

namespace tavik::inprocess {

HandleStore::~HandleStore() = default;

std::string HandleStore::Key(A_long id) { return "handle#" + std::to_string(id); }

HandleStore::Block* HandleStore::Find(PF_Handle handle) {
  auto it = blocks_.find(handle);
  return it == blocks_.end() ? nullptr : it->second.get();
}

const HandleStore::Block* HandleStore::Find(PF_Handle handle) const {
  auto it = blocks_.find(handle);
  return it == blocks_.end() ? nullptr : it->second.get();
}

std::string HandleStore::Describe(PF_Handle handle) const {
  const Block* block = Find(handle);
  return block == nullptr ? std::string(handle == nullptr ? "null handle" : "unknown handle")
                          : Key(block->id);
}

PF_Handle HandleStore::New(A_u_longlong size) {
  // The first test keeps the subtraction from wrapping when SetLimit has gone below the live
  // total. With a limit of 100 and 60 live, 40 more bytes pass and 41 are refused.
  if (live_bytes_ > limit_ || size > limit_ - live_bytes_ ||
      size >= std::numeric_limits<std::size_t>::max()) {
    return nullptr;
  }
  auto block = std::make_unique<Block>();
  const std::size_t bytes = size == 0 ? 1 : static_cast<std::size_t>(size);
  if (pooled_) {
    block->storage = pool_.Take(bytes);
    if (!block->storage.bytes) return nullptr;
  } else {
    block->storage = NewPoolBlock(bytes);
    if (!block->storage.bytes) return nullptr;
    ++unpooled_allocations_;
    std::memset(block->storage.bytes.get(), FRESH_FILL, bytes);
  }
  block->memory = block->storage.bytes.get();
  block->size = size;
  block->id = next_id_++;
  // The handle is the address of the memory field inside the heap-allocated Block. Moving the
  // unique_ptr into the map leaves the Block where it is, so the handle stays valid until Dispose.
  PF_Handle handle = &block->memory;
  ledger_.Take(Holding::HANDLE, Key(block->id));
  blocks_.emplace(handle, std::move(block));
  live_bytes_ += size;
  if (live_bytes_ > peak_bytes_) peak_bytes_ = live_bytes_;
  return handle;
}

void* HandleStore::Lock(PF_Handle handle) {
  Block* block = Find(handle);
  if (block == nullptr) {
    ledger_.Violation("host_lock_handle of " + Describe(handle));
    return nullptr;
  }
  ++block->locks;
  ledger_.Take(Holding::HANDLE_LOCK, Key(block->id));
  return block->memory;
}

void HandleStore::Unlock(PF_Handle handle) {
  Block* block = Find(handle);
  if (block == nullptr) {
    ledger_.Violation("host_unlock_handle of " + Describe(handle));
    return;
  }
  // The count drops only if the ledger held a lock, so an extra unlock cannot take it below zero.
  if (ledger_.Give(Holding::HANDLE_LOCK, Key(block->id))) --block->locks;
}

void HandleStore::Dispose(PF_Handle handle) {
  Block* block = Find(handle);
  if (block == nullptr) {
    ledger_.Violation("host_dispose_handle of " + Describe(handle));
    return;
  }
  const std::string key = Key(block->id);
  if (block->locks > 0) {
    ledger_.Violation("host_dispose_handle of " + key + " while locked " +
                      std::to_string(block->locks) + " time(s)");
    // Gives back each outstanding lock, so that the ledger keeps none for a block that is gone.
    for (; block->locks > 0; --block->locks) ledger_.Give(Holding::HANDLE_LOCK, key);
  }
  ledger_.Give(Holding::HANDLE, key);
  live_bytes_ -= block->size;
  // The storage must move to the pool before the erase, which destroys the Block and frees
  // whatever it still owns; unpooled memory is released that way.
  if (pooled_) pool_.Give(std::move(block->storage), static_cast<std::size_t>(peak_bytes_));
  blocks_.erase(handle);
}

void HandleStore::Lend(PoolBlock block) {
  if (!pooled_) return;
  // The limit is raised to fit the lent block, so lending evicts nothing: with a peak of 60, 30
  // idle and 50 lent, it becomes 80.
  const std::size_t idle_limit =
      std::max(static_cast<std::size_t>(peak_bytes_), pool_.IdleBytes() + block.capacity);
  pool_.Give(std::move(block), idle_limit);
}

// Borrowed memory has no handle and no ledger entry, and does not count towards the live bytes or
// the limit.
PoolBlock HandleStore::Borrow(std::size_t size) {
  return pooled_ ? pool_.Take(size) : NewPoolBlock(size);
}

}  // namespace tavik::inprocess
