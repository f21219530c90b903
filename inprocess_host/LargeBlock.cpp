#include "inprocess_host/LargeBlock.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "inprocess_host/ThreadShares.h"

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tavik::inprocess {

namespace {

std::atomic<bool> huge_frame_pages{true};

}  // namespace

void BlockFree::operator()(unsigned char* bytes) const { std::free(bytes); }

void AdviseHugeFramePages(bool advise) { huge_frame_pages = advise; }

BlockBytes AllocateBlock(std::size_t size, [[maybe_unused]] BlockUse use) {
  const std::size_t wanted = std::max<std::size_t>(size, 1);
#ifdef __linux__
  constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
  if (wanted >= HUGE_PAGE) {
    const std::size_t rounded = (wanted + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    if (rounded >= wanted) {
      void* bytes = std::aligned_alloc(HUGE_PAGE, rounded);
      // Only advice: where the system refuses, the block still works with small pages.
      if (bytes != nullptr && (use == BlockUse::WORK || huge_frame_pages)) {
        madvise(bytes, rounded, MADV_HUGEPAGE);
      }
      return BlockBytes(static_cast<unsigned char*>(bytes));
    }
  }
#endif
  return BlockBytes(static_cast<unsigned char*>(std::malloc(wanted)));
}

void CommitPages(unsigned char* bytes, std::size_t size) {
  constexpr std::size_t PAGE = 4096;
  constexpr std::size_t SHARE_MINIMUM = std::size_t{8} << 20;  // below it a thread costs more
  // Shares of whole pages, so that each thread writes the first byte of its own pages only.
  RunInShares(size, PAGE, SHARE_MINIMUM, [bytes](std::size_t begin, std::size_t end) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // The kernel maps the share's pages in one call, without a fault for each; only advice, so
    // a kernel without it leaves the writes below to fault the pages in.
    const auto first = reinterpret_cast<std::uintptr_t>(bytes + begin);
    const std::uintptr_t aligned = (first + PAGE - 1) / PAGE * PAGE;
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(bytes + end) / PAGE * PAGE;
    if (aligned < last) {
      madvise(reinterpret_cast<void*>(aligned), last - aligned, MADV_POPULATE_WRITE);
    }
#endif
    for (std::size_t at = begin; at < end; at += PAGE) bytes[at] = 0;
  });
}

}  // namespace tavik::inprocess
