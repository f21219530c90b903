// One frei0r instance of the effect: its own frame runner and settings. Hosts may run many
// instances at once on different threads (MLT and GStreamer do); each instance takes its own lock,
// so a host that sets a parameter while another thread renders the same instance is safe too.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "frei0r/Frei0rParams.h"
#include "runner/FrameRunner.h"

namespace tavik::frei0r {

class Frei0rInstance {
 public:
  // Throws RunnerError when the module's setup fails.
  Frei0rInstance(const Frei0rParams& params, unsigned int width, unsigned int height);

  void SetParam(int index, double value);
  double GetParam(int index);

  // Renders `input` (width x height RGBA, straight alpha, rows width * 4 bytes apart) into
  // `output`, which may be the same memory. A null frame or a zero size leaves `output` as it
  // was; a module error is reported on stderr once for the instance and the input passes through
  // unchanged. Never throws.
  void Update(const std::uint32_t* input, std::uint32_t* output);

 private:
  const Frei0rParams& params_;
  unsigned int width_;
  unsigned int height_;
  std::mutex lock_;
  runner::FrameRunner runner_;
  runner::EffectSettings settings_;
  bool reported_ = false;
};

}  // namespace tavik::frei0r
