/*
 * Loads the effect into an in-process host and renders frames through it. Construction runs global
 * setup and then parameter setup, so an instance that exists is ready to render. RenderFrame sends
 * either the classic render command or the smart pair, and Check follows each command, turning an
 * error code or a resource still held in the host's ledger into a RunnerError. Times are collected
 * along the way and returned per frame.
 */
#include "runner/EffectInstance.h"

#include <chrono>

#include "host/EntryPoint.h"
#include "runner/ErrorNames.h"
#include "runner/RunnerError.h"

namespace tavik::runner {
namespace {

// The ledger's report, on one line.
std::string Flatten(std::string text) {
  // Trailing newlines go first, so the text does not end in a separator: "a\nb\n" becomes "a; b".
  while (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) {
    text.replace(at, 1, "; ");
  }
  return text;
}

// Runs `setup` on the host and hands back the host once it has answered, so that the members
// after it can be built from what setup left.
inprocess::InProcessHost& SetUp(inprocess::InProcessHost& host, PF_OutData& global_out) {
  const PF_Err global = host.GlobalSetup();
  if (global != PF_Err_NONE) {
    throw RunnerError("the module's global setup failed with " + DescribeError(global));
  }
  // Taken before the next command is sent, so that it holds the answer to global setup and not to
  // parameter setup.
  global_out = host.LastOutData();
  const PF_Err params = host.ParamsSetup();
  if (params != PF_Err_NONE) {
    throw RunnerError("the module's parameter setup failed with " + DescribeError(params));
  }
  if (!host.HostLedger().Clean()) {
    throw RunnerError("the module's setup left host resources held: " +
                      Flatten(host.HostLedger().Report()));
  }
  return host;
}

}  // namespace

// The initializer of `catalog_` runs the whole setup, using `host_` and writing `global_out_`, so
// the class must declare both ahead of `catalog_`. If setup throws, no instance comes into being.
EffectInstance::EffectInstance(inprocess::HostPolicy policy)
    : host_(entryPointFunc, policy), catalog_(SetUp(host_, global_out_).Params()) {}

// The error code is tested first, so a command that both fails and leaves resources held is
// reported by its error. The ledger's calls are cleared only after a command that passed both
// tests.
void EffectInstance::Check(PF_Err err, const std::string& what) {
  if (err != PF_Err_NONE) {
    throw RunnerError("the module's " + what + " failed with " + DescribeError(err));
  }
  if (!host_.HostLedger().Clean()) {
    throw RunnerError("the module's " + what +
                      " left host resources held: " + Flatten(host_.HostLedger().Report()));
  }
  // Only what is held matters from here on; the call log would grow with every frame.
  host_.HostLedger().ClearCalls();
}

FrameTimes& FrameTimes::operator+=(const FrameTimes& other) {
  setup_ms += other.setup_ms;
  render_ms += other.render_ms;
  copy_ms += other.copy_ms;
  buffers_ms += other.buffers_ms;
  store_ms += other.store_ms;
  return *this;
}

FrameTimes EffectInstance::RenderFrame(inprocess::HostWorld& input, inprocess::HostWorld& output,
                                       const FrameRequest& request) {
  inprocess::FrameSetup frame;
  frame.input = &input;
  frame.output = &output;
  frame.time = request.time;
  // One factor serves both axes.
  frame.downsample_x = request.downsample;
  frame.downsample_y = request.downsample;

  using Clock = std::chrono::steady_clock;
  using Milliseconds = std::chrono::duration<double, std::milli>;
  FrameTimes times;
  Clock::time_point start = Clock::now();
  PF_Err err = PF_Err_NONE;
  if (request.classic) {
    err = host_.Render(frame);
  } else {
    // Throws if pre-render fails, so smart render never runs without a successful pre-render of
    // the same `frame`.
    Check(host_.SmartPreRender(frame), "smart pre-render");
    const Clock::time_point rendering = Clock::now();
    // Covers the pre-render and its check. A classic render has no such step and leaves `setup_ms`
    // at its initial value.
    times.setup_ms = Milliseconds(rendering - start).count();
    start = rendering;
    err = host_.SmartRender(frame);
  }
  // The clock is read before Check, so inspecting the ledger does not count as render time. For
  // the same reason `err` is kept and tested only after the times are taken; a failed render
  // throws and returns no times.
  times.render_ms = Milliseconds(Clock::now() - start).count();
  times.copy_ms = host_.Times().CopyMilliseconds();
  times.buffers_ms = host_.Times().LockedWorkMilliseconds();
  Check(err, request.classic ? "render" : "smart render");
  return times;
}

}  // namespace tavik::runner
