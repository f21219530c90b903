// Effect instances for the module's callers. An instance renders one frame at a time, so every
// render takes one of its own: Python threads that blur at once each get their own instance and
// their own bits. An instance given back serves the next render, so a script's loop over frames
// sets the effect up once, and the pool holds no more instances than ever rendered at once.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "runner/FrameRunner.h"

namespace tavik::python {

class RunnerPool {
 public:
  // An idle instance, or a new one when every instance is rendering. Throws RunnerError when the
  // module fails its setup.
  std::unique_ptr<runner::FrameRunner> Take();
  // Back for the next render, once a render succeeded; one that failed is dropped instead.
  void Give(std::unique_ptr<runner::FrameRunner> instance);

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<runner::FrameRunner>> idle_;
};

}  // namespace tavik::python
