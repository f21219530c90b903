// Where a file's frame pixels come from before the module renders and go back to after, with the
// samples they hold for messages.
#pragma once

#include "renderer/files/Image.h"
#include "runner/WorldPixels.h"

namespace tavik::renderer {

class FramePixels : public runner::WorldPixels {
 public:
  // The samples handed over, for messages: half-float pixels are rendered in float worlds.
  virtual FileSamples Samples() const = 0;
};

}  // namespace tavik::renderer
