// Where a frame's pixels come from before the module renders and go back to after: they fill the
// input world and take the rendered output world back.
#pragma once

#include "inprocess_host/HostWorld.h"
#include "renderer/files/Image.h"

namespace tavik::renderer {

class FramePixels {
 public:
  FramePixels() = default;
  FramePixels(const FramePixels&) = delete;
  FramePixels& operator=(const FramePixels&) = delete;
  virtual ~FramePixels() = default;

  // The samples handed over, for messages: half-float pixels are rendered in float worlds.
  virtual FileSamples Samples() const = 0;
  // The worlds' size and depth, rows top-down without padding.
  virtual inprocess::WorldShape Shape() const = 0;
  // Writes every pixel of `input`, which has Shape().
  virtual void FillInput(inprocess::HostWorld& input) = 0;
  // Takes the rendered `output` back; `input` still holds what FillInput wrote. May change
  // `output`, which is spent afterwards.
  virtual void StoreOutput(const inprocess::HostWorld& input, inprocess::HostWorld& output) = 0;
};

}  // namespace tavik::renderer
