#include "inprocess_host/LargeBlock.h"

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace tavik::inprocess {

void BlockFree::operator()(unsigned char* bytes) const { std::free(bytes); }

BlockBytes AllocateBlock(std::size_t size) {
  const std::size_t wanted = std::max<std::size_t>(size, 1);
#ifdef __linux__
  constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
  if (wanted >= HUGE_PAGE) {
    const std::size_t rounded = (wanted + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    if (rounded >= wanted) {
      void* bytes = std::aligned_alloc(HUGE_PAGE, rounded);
      // Only advice: where the system refuses, the block still works with small pages.
      if (bytes != nullptr) madvise(bytes, rounded, MADV_HUGEPAGE);
      return BlockBytes(static_cast<unsigned char*>(bytes));
    }
  }
#endif
  return BlockBytes(static_cast<unsigned char*>(std::malloc(wanted)));
}

void CommitPages(unsigned char* bytes, std::size_t size) {
  constexpr std::size_t PAGE = 4096;
  constexpr std::size_t SHARE_MINIMUM = std::size_t{8} << 20;  // below it a thread costs more
  const std::size_t threads = std::clamp<std::size_t>(
      size / SHARE_MINIMUM, 1, std::max(1u, std::thread::hardware_concurrency()));
  // Shares of whole pages, so that each thread writes the first byte of its own pages only.
  const std::size_t share = ((size + threads - 1) / threads + PAGE - 1) / PAGE * PAGE;
  const auto touch = [bytes, size, share](std::size_t index) {
    const std::size_t end = std::min(size, (index + 1) * share);
    for (std::size_t at = index * share; at < end; at += PAGE) bytes[at] = 0;
  };
  std::vector<std::thread> helpers;
  for (std::size_t index = 1; index < threads; ++index) helpers.emplace_back(touch, index);
  touch(0);
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace tavik::inprocess
