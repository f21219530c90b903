/*
 * Drives a module through its entry point, one command at a time, and checks what it leaves
 * behind. Each command goes through Send, which makes this host current for the thread, builds
 * fresh input data, calls the module and then restores the state of any enclosing command.
 * Callbacks reach the host through that thread-local pointer. Parameters must be set up before
 * frames are rendered. A smart frame takes two commands, with layer check-outs and pre-render data
 * kept in the host between them.
 */
#include "inprocess_host/InProcessHost.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "inprocess_host/CallGuard.h"
#include "inprocess_host/HostCallbacks.h"

namespace tavik::inprocess {

namespace {

// One pointer per thread: a thread the module starts itself sees null here unless it runs a
// command of its own, and Send reports host calls made from such a thread.
thread_local InProcessHost* t_current = nullptr;

// Makes a host the calling thread's current one for the duration of a command; commands may nest
// (a module that drives another instance), so the previous one comes back afterwards.
class CurrentScope {
 public:
  // The old pointer is saved in the initializer, before the body overwrites it. Restoring in the
  // destructor covers every way out of Send.
  explicit CurrentScope(InProcessHost* host) : previous_(t_current) { t_current = host; }
  ~CurrentScope() { t_current = previous_; }
  CurrentScope(const CurrentScope&) = delete;
  CurrentScope& operator=(const CurrentScope&) = delete;

 private:
  InProcessHost* previous_;
};

constexpr A_long ALL_CHANNELS = 0xF;

// The rest of PF_InData as the host sends it to an effect that asks nothing of it: high quality,
// the effect API version the module registers, a full shutter (360 degrees, 16.16).
constexpr PF_Quality HIGH_QUALITY = 1;
constexpr A_short SPEC_VERSION_MAJOR = 13;
constexpr A_short SPEC_VERSION_MINOR = 2;
// In 16.16 fixed point the whole degrees sit above 16 fraction bits, so 360 becomes 23592960.
constexpr PF_Fixed FULL_SHUTTER = 360 << 16;

// An explicit depth wins, then the input's, then the output's, and 8 is used with no world at all.
// The cast works because the enumerators are the bit counts themselves.
A_short DefaultBitDepth(const FrameSetup& frame) {
  if (frame.bitdepth) return *frame.bitdepth;
  const HostWorld* world = frame.input != nullptr ? frame.input : frame.output;
  return world == nullptr ? A_short{8} : static_cast<A_short>(world->Depth());
}

}  // namespace

// The basic suite and utility tables are members because the input data carries pointers to them,
// so they have to outlive the call into the module.
InProcessHost::InProcessHost(PF_EntryPointFunc entry, HostPolicy policy)
    : entry_(entry),
      policy_(policy),
      basic_suite_(BasicSuiteTable()),
      utils_(UtilCallbacksTable()) {}

InProcessHost::~InProcessHost() = default;

InProcessHost* InProcessHost::Current() { return t_current; }

// The reference is this host's own address in the opaque type callbacks receive.
PF_ProgPtr InProcessHost::EffectRef() const {
  return reinterpret_cast<PF_ProgPtr>(const_cast<InProcessHost*>(this));
}

// Values follow the origin, so changing it discards values set earlier. Call this before setting
// any.
void InProcessHost::SetInstanceOrigin(InstanceOrigin origin) {
  origin_ = origin;
  params_.ResetValues(origin);
}

// The returned pointer refers into `worlds_` and is good only until KnowWorlds rebuilds the list,
// which happens at both ends of a command.
const KnownWorld* InProcessHost::FindWorld(const void* data) const {
  for (const KnownWorld& world : worlds_) {
    if (world.data == data) return &world;
  }
  return nullptr;
}

// The list is rebuilt from nothing so worlds of another frame are not recognised. A command
// without a frame therefore knows no worlds, and any copy it tries is refused.
void InProcessHost::KnowWorlds(const FrameSetup* frame) {
  worlds_.clear();
  if (frame == nullptr) return;
  auto know = [this](const HostWorld* world, const char* label) {
    if (world == nullptr) return;
    const PF_EffectWorld& layer = world->Layer();
    worlds_.push_back(
        KnownWorld{layer.data, world->Depth(), layer.width, layer.height, layer.rowbytes, label});
  };
  know(frame->input, "input");
  know(frame->output, "output");
}

PF_InData InProcessHost::MakeInData(const FrameSetup* frame) {
  PF_InData in{};
  in.inter = InteractCallbacksTable();
  in.utils = &utils_;
  in.effect_ref = EffectRef();
  in.pica_basicP = &basic_suite_;
  in.quality = HIGH_QUALITY;
  in.version = PF_SpecVersion{SPEC_VERSION_MAJOR, SPEC_VERSION_MINOR};
  in.num_params = params_.Count();
  in.downsample_x = PF_RationalScale{1, 1};
  in.downsample_y = PF_RationalScale{1, 1};
  in.pixel_aspect_ratio = PF_RationalScale{1, 1};
  // Steps and scale default to 1 and not 0, so a module can divide by them in commands that have
  // no frame.
  in.time_step = 1;
  in.local_time_step = 1;
  in.total_time = 1;
  in.time_scale = 1;
  in.shutter_angle = FULL_SHUTTER;
  if (frame != nullptr) {
    const HostWorld* layer = frame->input != nullptr ? frame->input : frame->output;
    in.current_time = frame->time.current_time;
    in.time_step = frame->time.time_step;
    in.time_scale = frame->time.time_scale;
    // A size given by the frame overrides that of the world, so the layer can be described as
    // larger or smaller than its pixels.
    in.width = frame->layer_width.value_or(layer == nullptr ? 0 : layer->Width());
    in.height = frame->layer_height.value_or(layer == nullptr ? 0 : layer->Height());
    in.downsample_x = frame->downsample_x;
    in.downsample_y = frame->downsample_y;
    in.local_time_step = in.time_step;
    // The layer ends with this frame; fuzzed times may sit at the end of the range.
    const std::int64_t end = std::int64_t{in.current_time} + in.time_step;
    // The sum is made in 64 bits and then clamped: a current time of 2147483647 with a step of 1
    // yields 2147483647 instead of overflowing.
    in.total_time = static_cast<A_long>(std::clamp<std::int64_t>(
        end, std::numeric_limits<A_long>::min(), std::numeric_limits<A_long>::max()));
    in.extent_hint = PF_LRect{0, 0, in.width, in.height};
  }
  return in;
}

// Without an explicit request the whole input is asked for, or the whole output if there is no
// input. With neither, the rectangle is empty.
PF_RenderRequest InProcessHost::MakeRequest(const FrameSetup& frame) const {
  PF_RenderRequest request{};
  const HostWorld* layer = frame.input != nullptr ? frame.input : frame.output;
  request.rect = frame.request.value_or(
      layer == nullptr ? PF_LRect{0, 0, 0, 0} : PF_LRect{0, 0, layer->Width(), layer->Height()});
  request.channel_mask = ALL_CHANNELS;
  return request;
}

PF_Err InProcessHost::Send(PF_Cmd cmd, const FrameSetup* frame, PF_ParamDef** params,
                           PF_LayerDef* output, void* extra) {
  CurrentScope current(this);
  // Saved so that a nested command can put back the enclosing one's selector and frame. An empty
  // value also marks this command as the outermost, which is the only one that starts the timing.
  const std::optional<PF_Cmd> outer_command = command_;
  const FrameSetup* outer_frame = frame_;
  if (!outer_command) times_.Start();
  command_ = cmd;
  frame_ = frame;
  KnowWorlds(frame);
  PF_InData in_data = MakeInData(frame);
  // The edit comes after all defaults are in place, so it has the last word on what the module
  // sees.
  if (in_data_edit_) in_data_edit_(in_data);
  // Starting each command from the same record keeps the answers of an earlier command from being
  // taken for this one's.
  out_data_ = out_data_on_entry_;
  const long orphans = OrphanCalls();

  const PF_Err err = entry_(cmd, &in_data, &out_data_, params, output, extra);

  // The counter is compared with its value before the call, so only the increase is reported:
  // going from 2 to 5 gives 3 calls.
  if (OrphanCalls() != orphans) {
    ledger_.Violation(std::to_string(OrphanCalls() - orphans) +
                      " host call(s) came from a thread serving no command (selector " +
                      std::to_string(cmd) + ")");
  }
  command_ = outer_command;
  frame_ = outer_frame;
  // The world list has to follow the restored frame, or the enclosing command's worlds would be
  // unknown for the rest of its run.
  KnowWorlds(outer_frame);
  // The records the module checked out into lived on its stack during the command.
  if (!command_) param_checkouts_.clear();
  return err;
}

PF_Err InProcessHost::GlobalSetup() { return Send(PF_Cmd_GLOBAL_SETUP); }

PF_Err InProcessHost::ParamsSetup() {
  params_.Clear();
  const PF_Err err = Send(PF_Cmd_PARAMS_SETUP);
  // The count is compared only after success, since a failed setup may have stopped halfway. A
  // mismatch, such as 5 announced and 4 added, goes to the ledger and leaves the returned code
  // unchanged.
  if (err == PF_Err_NONE) {
    num_params_ = out_data_.num_params;
    if (num_params_ != params_.Count()) {
      ledger_.Violation("num_params is " + std::to_string(num_params_) + " but " +
                        std::to_string(params_.Count()) + " parameters exist");
    }
  }
  return err;
}

PF_Err InProcessHost::About(std::string* message) {
  const PF_Err err = Send(PF_Cmd_ABOUT);
  if (message != nullptr) {
    // The message is copied even when the command failed. The search stops at the end of the
    // buffer, so a missing terminator is harmless.
    const char* text = out_data_.return_msg;
    *message = std::string(text, std::find(text, text + (PF_MAX_EFFECT_MSG_LEN + 1), '\0'));
  }
  return err;
}

PF_Err InProcessHost::UpdateParamsUI() { return Send(PF_Cmd_UPDATE_PARAMS_UI); }

PF_Err InProcessHost::SmartPreRender(const FrameSetup& frame, PF_PreRenderOutput* output) {
  PF_PreRenderInput input{};
  input.output_request = MakeRequest(frame);
  input.bitdepth = DefaultBitDepth(frame);
  PF_PreRenderOutput result = frame.pre_render_output;
  PF_PreRenderCallbacks callbacks = PreRenderCallbacksTable();
  PF_PreRenderExtra extra{&input, &result, &callbacks};
  // Drops what an earlier frame left. Check-outs made during this command must survive until
  // SmartRender.
  layer_checkouts_.clear();
  const PF_Err err = Send(PF_Cmd_SMART_PRE_RENDER, &frame, nullptr, nullptr, &extra);
  // Kept whatever the result code is, for SmartRender to pass on.
  pre_render_data_ = result.pre_render_data;
  if (output != nullptr) *output = result;
  return err;
}

PF_Err InProcessHost::SmartRender(const FrameSetup& frame) {
  PF_SmartRenderInput input{};
  input.output_request = MakeRequest(frame);
  input.bitdepth = DefaultBitDepth(frame);
  input.pre_render_data = pre_render_data_;
  PF_SmartRenderCallbacks callbacks = SmartRenderCallbacksTable();
  PF_SmartRenderExtra extra{&input, &callbacks};
  const PF_Err err = Send(PF_Cmd_SMART_RENDER, &frame, nullptr, nullptr, &extra);
  // The host takes back every layer check-out when the render ends.
  layer_checkouts_.clear();
  // The data serves one render, so a second SmartRender without a new pre-render receives null.
  pre_render_data_ = nullptr;
  return err;
}

// If the pre-render fails, the render is not sent and the first error is returned.
PF_Err InProcessHost::SmartFrame(const FrameSetup& frame) {
  const PF_Err err = SmartPreRender(frame);
  return err != PF_Err_NONE ? err : SmartRender(frame);
}

PF_Err InProcessHost::Render(const FrameSetup& frame) {
  const ParamTime at{frame.time.current_time, frame.time.time_step, frame.time.time_scale};
  std::vector<PF_ParamDef> values;
  values.reserve(params_.Count());
  for (PF_ParamIndex i = 0; i < params_.Count(); ++i) values.push_back(params_.ValueAt(i, at));
  if (frame.input != nullptr) values[0].u.ld = *frame.input->Layer();
  std::vector<PF_ParamDef*> pointers;
  pointers.reserve(values.size());
  // Addresses are taken only once `values` is complete, because growing the vector could move its
  // elements.
  for (PF_ParamDef& value : values) pointers.push_back(&value);
  PF_LayerDef* output = nullptr;
  if (frame.output != nullptr) {
    // The module gets a copy of the record, so changes to its fields do not reach the host's
    // world, while the pixels behind `data` are shared.
    output_record_ = *frame.output->Layer();
    output = &output_record_;
  }
  return Send(PF_Cmd_RENDER, &frame, pointers.data(), output, nullptr);
}

}  // namespace tavik::inprocess
