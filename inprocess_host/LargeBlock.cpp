#include "inprocess_host/LargeBlock.h"

#include <algorithm>
#include <cstdlib>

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

}  // namespace tavik::inprocess
