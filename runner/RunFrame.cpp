/*
 * Runs and times one frame: the worlds are prepared and filled, the instance renders from input to
 * output, and the pixels take the result back.
 */
#include "runner/RunFrame.h"

#include <chrono>

namespace tavik::runner {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

FrameTimes RunFrame(EffectInstance& instance, WorldPixels& pixels, const FrameRequest& request) {
  Clock::time_point start = Clock::now();
  inprocess::FrameWorlds& worlds = instance.Host().Worlds();
  worlds.Prepare(pixels.Shape());
  inprocess::HostWorld& input = worlds.Input();
  inprocess::HostWorld& output = worlds.Output();
  inprocess::HandleStore& memory = instance.Host().Handles();
  pixels.FillInput(input, memory);
  const double worlds_ms = MillisecondsSince(start);
  FrameTimes times = instance.RenderFrame(input, output, request);
  // RenderFrame brings its own setup time, so the world making is added to it.
  times.setup_ms += worlds_ms;
  start = Clock::now();
  pixels.StoreOutput(input, output, memory);
  // Comes after StoreOutput, which may still borrow from this memory.
  if (request.last) memory.ReleaseIdle();
  times.store_ms = MillisecondsSince(start);
  return times;
}

}  // namespace tavik::runner
