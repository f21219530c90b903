#include "python/module/RunnerPool.h"

#include <utility>

namespace tavik::python {

std::unique_ptr<runner::FrameRunner> RunnerPool::Take() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!idle_.empty()) {
      std::unique_ptr<runner::FrameRunner> instance = std::move(idle_.back());
      idle_.pop_back();
      return instance;
    }
  }
  // Set up outside the lock: another thread may take or give back an instance meanwhile.
  return std::make_unique<runner::FrameRunner>();
}

void RunnerPool::Give(std::unique_ptr<runner::FrameRunner> instance) {
  const std::lock_guard<std::mutex> lock(mutex_);
  idle_.push_back(std::move(instance));
}

}  // namespace tavik::python
