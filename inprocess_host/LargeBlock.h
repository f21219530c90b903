// Memory for the host's worlds and handles. A block of a few megabytes or more is aligned to and
// advised as transparent huge pages where the system has them: a 4K float world is some 32,000
// small pages, each a fault on its first touch, and 64 huge ones.
#pragma once

#include <cstddef>
#include <memory>

namespace tavik::inprocess {

struct BlockFree {
  void operator()(unsigned char* bytes) const;
};

using BlockBytes = std::unique_ptr<unsigned char[], BlockFree>;

// `size` bytes (0 counts as 1), uninitialised; null when memory runs out.
BlockBytes AllocateBlock(std::size_t size);

// Makes the pages of `size` bytes at `bytes` resident, a share on each hardware thread, by writing
// a zero into every page: the first touch of fresh memory costs far more than a write to resident
// memory, and threads take their faults side by side.
void CommitPages(unsigned char* bytes, std::size_t size);

}  // namespace tavik::inprocess
