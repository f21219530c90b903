/*
 * Runs one in-memory frame through the effect: checks the frames, converts and applies the
 * settings, wraps the memory as MemoryPixels and hands it to RunFrame. Allocation failures and
 * refused world shapes come out as RunnerError with the frame's size.
 */
#include "runner/FrameRunner.h"

#include <new>
#include <stdexcept>
#include <string>

#include "runner/MemoryPixels.h"
#include "runner/RunFrame.h"
#include "runner/RunnerError.h"

namespace tavik::runner {

FrameRunner::FrameRunner() = default;

EffectInfo FrameRunner::Info() {
  EffectInstance instance;
  return DescribeEffect(instance);
}

void FrameRunner::Render(const MemoryFrame& input, const MemoryFrame& output,
                         const EffectSettings& settings, AlphaAssociation alpha) {
  CheckFrames(input, output);
  FrameRequest request;
  // Converted before ApplySettings, so a refused scale leaves the instance's parameters as they
  // were.
  request.downsample = DownsampleScale(settings.downsample);
  ApplySettings(settings, instance_.Catalog(), instance_.Params());
  MemoryPixels pixels(input, output, alpha);
  const std::string size = std::to_string(input.width) + " x " + std::to_string(input.height);
  try {
    RunFrame(instance_, pixels, request);
  } catch (const std::bad_alloc&) {
    throw RunnerError("not enough memory to render a " + size + " frame");
  } catch (const std::invalid_argument& refused) {
    // The host's worlds hold rows of at most 2 GB.
    throw RunnerError("cannot render a " + size + " frame: " + refused.what());
  }
}

}  // namespace tavik::runner
