// The frames of one render run, overlapped: while the module renders frame i on the calling
// thread, frame i + 1 is read and frame i - 1 written, each on a thread of its own, so at most
// three frames are held. What a frame prints is printed on the calling thread, in the order of
// the frames, once the frame before it is written.
#pragma once

#include <string>
#include <vector>

#include "renderer/commands/RenderJob.h"
#include "renderer/module/RunnerNames.h"
#include "renderer/sequences/FramePlan.h"
#include "renderer/sequences/Progress.h"

namespace tavik::renderer {

// Where the run's time went, each figure the sum over its frames.
struct RunTimings {
  double read_ms = 0.0;
  FrameTimes frame;
  double write_ms = 0.0;
};

struct RunOutcome {
  RunTimings timings;
  int rendered = 0;
  int skipped = 0;                    // outputs that exist, under --no-clobber
  std::vector<std::string> failures;  // the frames --skip-bad-frames went past, with the reason
};

// Renders every frame of `plan` through `instance` with the run's `request`; a frame's time
// counts from `first_frame`. Throws RendererError for the first failure (the frames before it
// written, those read ahead dropped) unless --skip-bad-frames goes past it; a refusal (exit
// status 2) always stops the run.
RunOutcome RenderFrames(const std::vector<FrameFiles>& plan, const RenderOptions& options,
                        EffectInstance& instance, FrameRequest request, int first_frame,
                        Progress& progress);

}  // namespace tavik::renderer
