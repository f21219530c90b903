// The one way a frame is run through the module, for every front end: the host's worlds made for
// the frame's shape, filled, rendered by the instance, and the result taken back.
#pragma once

#include "runner/EffectInstance.h"
#include "runner/WorldPixels.h"

namespace tavik::runner {

// Answers where the frame's time went; setup_ms includes making and filling the worlds. Throws
// RunnerError when the module fails; the pixels' StoreOutput is not called then.
FrameTimes RunFrame(EffectInstance& instance, WorldPixels& pixels, const FrameRequest& request);

}  // namespace tavik::runner
