// The in-process host: the host's stand-in that drives an effect module through its entry point
// exactly as the compositing host does. It fills PF_InData / PF_OutData and each command's extra
// record, serves every callback and suite the module may call, and keeps a ledger of those calls
// and of what the module still holds.
//
// Typical use:
//   InProcessHost host(entryPointFunc);
//   host.GlobalSetup();
//   host.ParamsSetup();                       // parameter values start at their defaults
//   HostWorld in(PixelDepth::BITS_8, 64, 48), out(PixelDepth::BITS_8, 64, 48);
//   FrameSetup frame; frame.input = &in; frame.output = &out;
//   PF_Err err = host.SmartFrame(frame);      // pre-render, then smart render
//   EXPECT_TRUE(host.HostLedger().Clean()) << host.HostLedger().Report();
//
// Strictness: releasing what was never acquired, unknown or double-disposed handles and
// references, checking in a record that is not checked out, callbacks outside their command and
// records that do not match the host's worlds are answered with an error (or ignored, for calls
// without an answer) and recorded as violations in the ledger. One leniency: checking in a record
// that is still all zero bytes (its check-out failed or was skipped) is a harmless no-op.
// Parameter check-outs belong to the command that made them: one still out when the command ends
// stays outstanding in the ledger and can no longer be checked in.
//
// Policy: the test host (the default) poisons new handles, logs every call and answers the faults
// planned for it; the production host (HostPolicy::PRODUCTION, for the renderer) pools handle
// memory across frames, logs no call and injects no fault. Both answer misuse and keep what the
// module holds, so Clean() means the same in both.
//
// Threads: the module may call the host only from the thread that called the entry point. Calls
// from any other thread are answered with an error and reported as a violation when the command
// ends. One host is one effect instance; hosts on different threads are independent.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TavikHostApi.h"
#include "inprocess_host/AegpObjects.h"
#include "inprocess_host/CommandTimes.h"
#include "inprocess_host/FaultPlan.h"
#include "inprocess_host/FrameSetup.h"
#include "inprocess_host/FrameWorlds.h"
#include "inprocess_host/HandleStore.h"
#include "inprocess_host/HostPolicy.h"
#include "inprocess_host/HostWorld.h"
#include "inprocess_host/Ledger.h"
#include "inprocess_host/ParamStore.h"

namespace tavik::inprocess {

// A world the host knows during a command, by its pixel address.
struct KnownWorld {
  const void* data = nullptr;
  PixelDepth depth = PixelDepth::BITS_8;
  A_long width = 0;
  A_long height = 0;
  A_long rowbytes = 0;
  const char* label = "";  // "input" or "output"
};

// A parameter checked out and not yet checked in: the record the module passed, and its index.
struct ParamCheckout {
  const PF_ParamDef* record = nullptr;
  PF_ParamIndex index = 0;
};

class InProcessHost {
 public:
  // `entry` is the module's entryPointFunc: statically linked, or found in a loaded library.
  explicit InProcessHost(PF_EntryPointFunc entry, HostPolicy policy = HostPolicy::TEST);
  ~InProcessHost();
  InProcessHost(const InProcessHost&) = delete;
  InProcessHost& operator=(const InProcessHost&) = delete;

  // ---- Commands. Each answers the module's result. ----
  PF_Err GlobalSetup();
  // Starts the instance's parameters afresh (only the input layer), then PF_Cmd_PARAMS_SETUP;
  // values follow the instance origin.
  PF_Err ParamsSetup();
  // PF_Cmd_ABOUT; `message` receives return_msg.
  PF_Err About(std::string* message = nullptr);
  PF_Err UpdateParamsUI();
  // PF_Cmd_SMART_PRE_RENDER. Layer check-outs stay available to the next SmartRender.
  // `output` receives the pre-render output record.
  PF_Err SmartPreRender(const FrameSetup& frame, PF_PreRenderOutput* output = nullptr);
  // PF_Cmd_SMART_RENDER; layer pixels only for ids checked out by the preceding SmartPreRender.
  PF_Err SmartRender(const FrameSetup& frame);
  // SmartPreRender, then SmartRender if it succeeded.
  PF_Err SmartFrame(const FrameSetup& frame);
  // PF_Cmd_RENDER: params[0] is the input layer (u.ld = the input world's record), params 1.. the
  // values at the frame's time, `output` the output world's record.
  PF_Err Render(const FrameSetup& frame);
  // Any selector, with the host's PF_InData (time, size and downsample from `frame` when given,
  // whose worlds the host then knows for `copy`) and PF_OutData, and the caller's params, output
  // and extra.
  PF_Err Send(PF_Cmd cmd, const FrameSetup* frame = nullptr, PF_ParamDef** params = nullptr,
              PF_LayerDef* output = nullptr, void* extra = nullptr);

  // ---- The records around commands. ----
  // out_data as the module left it after the last command.
  const PF_OutData& LastOutData() const { return out_data_; }
  // Every command's out_data starts as this record (all zero by default).
  void SetOutDataOnEntry(const PF_OutData& record) { out_data_on_entry_ = record; }
  // Edits the prepared in_data just before each command (e.g. a null pica_basicP).
  void SetInDataEdit(std::function<void(PF_InData&)> edit) { in_data_edit_ = std::move(edit); }

  // ---- The instance. ----
  // Resets every parameter value by the origin's rule (and applies to later ParamsSetup).
  void SetInstanceOrigin(InstanceOrigin origin);
  InstanceOrigin Origin() const { return origin_; }
  // PF_OutData num_params of the last ParamsSetup.
  A_long NumParams() const { return num_params_; }

  HostPolicy Policy() const { return policy_; }
  Ledger& HostLedger() { return ledger_; }
  FaultPlan& Faults() { return faults_; }
  ParamStore& Params() { return params_; }
  HandleStore& Handles() { return handles_; }
  AegpObjects& Aegp() { return aegp_; }
  // Worlds for callers that render frame after frame: fresh ones each frame in the test host,
  // kept across frames of one shape in the production host.
  FrameWorlds& Worlds() { return frame_worlds_; }
  // Timings of the last outermost command (kept for the renderer's --stats).
  CommandTimes& Times() { return times_; }

  PF_ProgPtr EffectRef() const;
  SPBasicSuite* BasicSuite() { return &basic_suite_; }

  // ---- The callbacks' view of the host (used by the host's own callbacks). ----
  // The host the calling thread is serving a command for, or null.
  static InProcessHost* Current();
  // The selector being served, or nullopt between commands.
  std::optional<PF_Cmd> CurrentCommand() const { return command_; }
  // Worlds of the current command.
  const KnownWorld* FindWorld(const void* data) const;
  const FrameSetup* CurrentFrame() const { return frame_; }
  std::vector<A_long>& LayerCheckouts() { return layer_checkouts_; }
  std::vector<ParamCheckout>& ParamCheckouts() { return param_checkouts_; }
  // Records handed to the module by checkout_layer_pixels / checkout_output, so that what the
  // module does to them never reaches the HostWorld.
  PF_EffectWorld& InputRecord() { return input_record_; }
  PF_EffectWorld& OutputRecord() { return output_record_; }

 private:
  PF_InData MakeInData(const FrameSetup* frame);
  void KnowWorlds(const FrameSetup* frame);
  PF_RenderRequest MakeRequest(const FrameSetup& frame) const;

  PF_EntryPointFunc entry_;
  HostPolicy policy_;
  Ledger ledger_;
  FaultPlan faults_;
  ParamStore params_;
  HandleStore handles_{ledger_, policy_};
  AegpObjects aegp_{ledger_};
  FrameWorlds frame_worlds_{policy_};
  CommandTimes times_;
  InstanceOrigin origin_ = InstanceOrigin::NEW;
  A_long num_params_ = 0;

  SPBasicSuite basic_suite_{};
  PF_UtilCallbacks utils_{};
  PF_OutData out_data_{};
  PF_OutData out_data_on_entry_{};
  std::function<void(PF_InData&)> in_data_edit_;

  std::optional<PF_Cmd> command_;
  const FrameSetup* frame_ = nullptr;
  void* pre_render_data_ = nullptr;
  std::vector<KnownWorld> worlds_;
  std::vector<A_long> layer_checkouts_;
  std::vector<ParamCheckout> param_checkouts_;
  PF_EffectWorld input_record_{};
  PF_EffectWorld output_record_{};
};

}  // namespace tavik::inprocess
