// One instance of the effect, driven through the module's entry point by the in-process host as
// the compositing host would: global setup and parameter setup once, then frames. After every
// command the host's ledger must be clean; anything the module left held is an error. The front
// ends run the production host (pooled handle memory, no call log); tests that inject host faults
// ask for the test host.
#pragma once

#include <string>

#include "TavikHostApi.h"
#include "inprocess_host/InProcessHost.h"
#include "runner/ParamCatalog.h"

namespace tavik::runner {

struct FrameRequest {
  bool classic = false;  // the classic render command instead of smart pre-render + smart render
  PF_RationalScale downsample{1, 1};
  inprocess::FrameTime time;
  // No frame follows: the memory the host keeps for the next frame's buffers is released once the
  // output is stored, before it is written.
  bool last = false;
};

// Where one frame's time went, in milliseconds.
struct FrameTimes {
  double setup_ms = 0.0;    // host set-up: the frame's worlds and the smart pre-render
  double render_ms = 0.0;   // the module's render command alone
  double copy_ms = 0.0;     // of render_ms: the host's copy of the input world into the output
  double buffers_ms = 0.0;  // of render_ms: the module on its locked buffers (copy-in, passes,
                            // write-back), from its last handle lock to its first unlock
  double store_ms = 0.0;    // the output world back into the image

  FrameTimes& operator+=(const FrameTimes& other);
};

class EffectInstance {
 public:
  // Global setup and parameter setup; parameters start as in a newly applied effect. Throws
  // RunnerError when the module fails either.
  explicit EffectInstance(inprocess::HostPolicy policy = inprocess::HostPolicy::PRODUCTION);

  const ParamCatalog& Catalog() const { return catalog_; }
  inprocess::ParamStore& Params() { return host_.Params(); }
  inprocess::InProcessHost& Host() { return host_; }
  // PF_OutData as global setup left it.
  const PF_OutData& GlobalSetupOut() const { return global_out_; }

  // Renders `input` into `output` (same size and depth) with the instance's parameter values.
  // Answers the times of the pre-render (as setup_ms) and of the render command. Throws
  // RunnerError naming the module's error code, or the host resources it left held.
  FrameTimes RenderFrame(inprocess::HostWorld& input, inprocess::HostWorld& output,
                         const FrameRequest& request);

 private:
  // Throws when `err` is an error or the ledger is not clean after `what`.
  void Check(PF_Err err, const std::string& what);

  inprocess::InProcessHost host_;
  PF_OutData global_out_{};
  ParamCatalog catalog_;
};

}  // namespace tavik::runner
