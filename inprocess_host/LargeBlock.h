// Memory for the host's worlds and handles. A block of a few megabytes or more is aligned to huge
// pages and, by its use, advised as transparent huge pages where the system has them: a 4K float
// world is some 32,000 small pages, each a fault on its first touch and a walk of the page tables
// on each miss of the address cache, and 64 huge ones. On a virtual machine whose host takes back
// the memory a guest frees, though, the first touch of a fresh huge page costs several times its
// 512 small pages' faults; a block pays that back only when it is walked again and again.
#pragma once

#include <cstddef>
#include <memory>

namespace tavik::inprocess {

struct BlockFree {
  void operator()(unsigned char* bytes) const;
};

using BlockBytes = std::unique_ptr<unsigned char[], BlockFree>;

// What a block holds, which decides whether it is advised as huge pages.
enum class BlockUse {
  // Pixels the passes walk again and again, down the columns as well as along the rows, and any
  // other handle: always advised.
  WORK,
  // A frame's pixels, written and read in order a few times per frame: advised while the process
  // uses its frame blocks again from frame to frame (AdviseHugeFramePages).
  FRAME,
};

// `size` bytes (0 counts as 1), uninitialised; null when memory runs out.
BlockBytes AllocateBlock(std::size_t size, BlockUse use);

// Whether FRAME blocks allocated from now on are advised as huge pages; they are until a call says
// no.
void AdviseHugeFramePages(bool advise);

// Makes the pages of `size` bytes at `bytes` resident, a share on each hardware thread: the kernel
// maps each share's pages in one call where it can, and a zero is written into every page. The
// first touch of fresh memory costs far more than a write to resident memory, a fault for each
// page costs more than the kernel's one call, and threads take their pages side by side.
void CommitPages(unsigned char* bytes, std::size_t size);

}  // namespace tavik::inprocess
