// The module on a frame in memory, for the front ends that are not file renderers (the frei0r
// plug-in, the Python module): one effect instance on the production host, settings by name, and
// the frame's pixels through the module's entry point exactly as the renderer gets them, since
// both run their frames through RunFrame.
//
// Refined from the runner's first sketch: settings and frames are checked before anything is set
// (CheckFrames, ApplySettings); Info() is DescribeEffect on a fresh instance, each ParamInfo
// carrying the setting's key ("amount") beside the module's name; PackedFrame describes a tightly
// packed frame; an output overlapping the input must be the input itself (in place).
#pragma once

#include "runner/EffectInfo.h"
#include "runner/EffectInstance.h"
#include "runner/EffectSettings.h"
#include "runner/MemoryFrame.h"

namespace tavik::runner {

// One effect instance. Not shared between threads; instances on different threads are independent.
class FrameRunner {
 public:
  // Global setup and parameter setup; throws RunnerError when the module fails either.
  FrameRunner();

  // The effect as the module reports it.
  static EffectInfo Info();

  // Renders `input` into `output`, which has the input's size, channels and depth and may be the
  // same memory (in place). Alpha never changes, and pixels the module treats as transparent
  // (alpha 0, -0 or NaN) keep their colour bit for bit. Throws RunnerError naming the frame's
  // fault (CheckFrames), the setting (ApplySettings) or the module's error; `output` is left as
  // it was then.
  void Render(const MemoryFrame& input, const MemoryFrame& output, const EffectSettings& settings,
              AlphaAssociation alpha);

 private:
  EffectInstance instance_;
};

}  // namespace tavik::runner
