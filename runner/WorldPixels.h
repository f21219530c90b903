// Where a frame's pixels come from before the module renders and go back to after: they fill the
// input world and take the rendered output world back. The renderer's files and the front ends'
// frames in memory each have their own; RunFrame drives them all the same way.
#pragma once

#include "inprocess_host/HandleStore.h"
#include "inprocess_host/HostWorld.h"

namespace tavik::runner {

class WorldPixels {
 public:
  WorldPixels() = default;
  WorldPixels(const WorldPixels&) = delete;
  WorldPixels& operator=(const WorldPixels&) = delete;
  virtual ~WorldPixels() = default;

  // The worlds' size and depth, rows top-down without padding.
  virtual inprocess::WorldShape Shape() const = 0;
  // Writes every pixel of `input`, which has Shape(). Memory the pixels no longer need while the
  // module renders may be lent to the host's `memory`.
  virtual void FillInput(inprocess::HostWorld& input, inprocess::HandleStore& memory) = 0;
  // Takes the rendered `output` back; `input` still holds what FillInput wrote. May change
  // `output`, which is spent afterwards, and borrow from `memory`.
  virtual void StoreOutput(const inprocess::HostWorld& input, inprocess::HostWorld& output,
                           inprocess::HandleStore& memory) = 0;
};

}  // namespace tavik::runner
