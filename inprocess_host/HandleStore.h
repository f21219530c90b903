// Memory behind "PF Handle Suite": relocatable blocks handed out as PF_Handle (a pointer to the
// block's pointer), with lock counts, kept in the ledger until disposed. Under the test policy
// every block is new and filled; under the production policy blocks come from a pool that outlives
// the frame, so a sequence's frames reuse the same pages.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "TavikHostApi.h"
#include "inprocess_host/BlockPool.h"
#include "inprocess_host/HostPolicy.h"
#include "inprocess_host/Ledger.h"

namespace tavik::inprocess {

class HandleStore {
 public:
  explicit HandleStore(Ledger& ledger, HostPolicy policy = HostPolicy::TEST)
      : ledger_(ledger), pooled_(policy == HostPolicy::PRODUCTION) {}
  HandleStore(const HandleStore&) = delete;
  HandleStore& operator=(const HandleStore&) = delete;
  ~HandleStore();

  // A new block of `size` bytes (0 allowed), filled with FRESH_FILL (pooled blocks hold what
  // their last user left); null when the size passes the limit or memory runs out.
  PF_Handle New(A_u_longlong size);
  // The block's memory; null (and a violation) for a handle this store does not know.
  void* Lock(PF_Handle handle);
  void Unlock(PF_Handle handle);   // a handle not locked is a violation
  void Dispose(PF_Handle handle);  // unknown or still locked handles are violations

  // "handle#<n>", or "unknown handle" / "null handle", for the ledger.
  std::string Describe(PF_Handle handle) const;
  std::size_t LiveCount() const { return blocks_.size(); }
  A_u_longlong LiveBytes() const { return live_bytes_; }
  A_u_longlong PeakBytes() const { return peak_bytes_; }
  // Blocks of memory obtained from the system so far; constant from frame to frame once pooled.
  std::size_t Allocations() const { return pooled_ ? pool_.Allocations() : unpooled_allocations_; }
  // Bytes kept for reuse while no handle uses them; never more than PeakBytes.
  std::size_t IdleBytes() const { return pool_.IdleBytes(); }
  // Returns the idle blocks to the system, when no frame follows to reuse them.
  void ReleaseIdle() { pool_.Release(); }
  // Memory the caller is done with for now, kept among the idle blocks (released at once when not
  // pooled), and memory taken back from them: a frame's file buffer serves the module's work
  // buffers while the module renders and holds the file's pixels again after, on the same pages.
  void Lend(PoolBlock block);
  // At least `size` bytes (0 counts as 1): an idle block, else a new one; empty when memory runs
  // out.
  PoolBlock Borrow(std::size_t size);

  // Largest total of live bytes the store hands out; beyond it New answers null.
  void SetLimit(A_u_longlong bytes) { limit_ = bytes; }

  static std::string Key(A_long id);

 private:
  // The byte fresh blocks are filled with: every float in them is a NaN, so a read before the
  // first write shows in the result.
  static constexpr unsigned char FRESH_FILL = 0xFF;

  struct Block {
    void* memory = nullptr;  // PF_Handle points here
    PoolBlock storage;
    A_u_longlong size = 0;
    A_long id = 0;
    A_long locks = 0;
  };
  Block* Find(PF_Handle handle);
  const Block* Find(PF_Handle handle) const;

  Ledger& ledger_;
  bool pooled_;
  BlockPool pool_;
  std::size_t unpooled_allocations_ = 0;
  std::map<PF_Handle, std::unique_ptr<Block>> blocks_;
  A_long next_id_ = 1;
  A_u_longlong live_bytes_ = 0;
  A_u_longlong peak_bytes_ = 0;
  A_u_longlong limit_ = ~A_u_longlong{0};
};

}  // namespace tavik::inprocess
