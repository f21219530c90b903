// Float buffers that start on a cache line, as the host's blocks do (they start on a huge page),
// so that the passes meet the same alignment in a benchmark as in a render.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace tavik::bench {

template <class T>
struct CacheLineAllocator {
  using value_type = T;
  static constexpr std::align_val_t ALIGNMENT{64};

  CacheLineAllocator() = default;
  template <class U>
  explicit CacheLineAllocator(const CacheLineAllocator<U>& /*other*/) {}

  T* allocate(std::size_t count) {
    return static_cast<T*>(::operator new(count * sizeof(T), ALIGNMENT));
  }
  void deallocate(T* pointer, std::size_t /*count*/) { ::operator delete(pointer, ALIGNMENT); }

  friend bool operator==(const CacheLineAllocator& /*a*/, const CacheLineAllocator& /*b*/) {
    return true;
  }
  friend bool operator!=(const CacheLineAllocator& /*a*/, const CacheLineAllocator& /*b*/) {
    return false;
  }
};

using AlignedFloats = std::vector<float, CacheLineAllocator<float>>;

}  // namespace tavik::bench
