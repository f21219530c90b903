// Work split into contiguous shares, one per hardware thread, for the host's large memory passes
// (committing a world's pages, copying a world): a 4K float world is 133 MB, and one thread
// neither faults nor copies it as fast as two.
#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace tavik::inprocess {

// Calls work(begin, end) over [0, items) in contiguous shares of whole `unit`s, at most one per
// hardware thread and none smaller than `least` items; the first share runs on the caller.
template <typename Work>
void RunInShares(std::size_t items, std::size_t unit, std::size_t least, const Work& work) {
  const std::size_t threads =
      std::clamp<std::size_t>(items / std::max<std::size_t>(least, 1), 1,
                              std::max(1u, std::thread::hardware_concurrency()));
  const std::size_t share = ((items + threads - 1) / threads + unit - 1) / unit * unit;
  std::vector<std::thread> helpers;
  for (std::size_t index = 1; index < threads && index * share < items; ++index) {
    helpers.emplace_back([&work, index, share, items] {
      work(index * share, std::min(items, (index + 1) * share));
    });
  }
  work(0, std::min(items, share));
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace tavik::inprocess
