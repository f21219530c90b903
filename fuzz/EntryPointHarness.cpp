/*
 * Plays a byte string as a short run of host commands and collects every broken rule as a line of
 * text. Run sets the module up, then RunCommand decodes a fault, plants it, sends one command and
 * checks the answer and the ledger; RunFrame also builds the worlds and compares them afterwards.
 * All decisions come from the one reader in_, so adding or moving a read changes what the later
 * bytes of a saved input mean. The run ends at the first command that adds to failures_ or sets
 * stopped_.
 */
#include "fuzz/EntryPointHarness.h"

#include <cstring>
#include <optional>

#include "fuzz/ALongLimits.h"
#include "fuzz/ByteReader.h"
#include "fuzz/FaultCatalogue.h"
#include "fuzz/FaultOutcome.h"
#include "fuzz/ParamDecoding.h"
#include "fuzz/PixelSource.h"
#include "fuzz/WorldComparison.h"
#include "host/EntryPoint.h"
#include "inprocess_host/DifferingMembers.h"
#include "inprocess_host/InProcessHost.h"
#include "pipeline/ParamIndices.h"

namespace tavik::fuzz {
namespace {

using inprocess::DifferingMembers;
using inprocess::FrameSetup;
using inprocess::Holding;
using inprocess::HostWorld;
using inprocess::InProcessHost;
using inprocess::PixelDepth;
using inprocess::WorldShape;

// Live handle memory the host lends. Beyond it host_new_handle answers null, as a host short of
// memory does; it also keeps huge radii from building kernels of millions of taps.
constexpr A_u_longlong HANDLE_LIMIT = 64 * 1024;

constexpr int MAX_COMMANDS = 6;

enum class Command {
  ABOUT,
  GLOBAL_SETUP,
  PARAMS_SETUP,
  UPDATE_PARAMS_UI,
  SMART_FRAME,
  RENDER,
  OTHER,
  // Not a command: the number of commands above, which bounds the decoded choice.
  COUNT
};

// The module is expected to answer each of these with PF_Err_NONE and leave out_data alone, so a
// selector that gains a handler has to leave this list.
const A_long OTHER_SELECTORS[] = {2,  3,  5,  6,  7,  8,  9,  10, 12,   13, 15,         16,
                                  17, 18, 19, 20, 21, 22, 25, 26, 1000, -1, A_LONG_MIN, A_LONG_MAX};

// One run of one input. The reader, host and failures carry state from command to command, so Run
// is meant to be called once.
class Script {
 public:
  Script(const std::uint8_t* data, std::size_t size) : in_(data, size) {}

  std::vector<std::string> Run() {
    host_.Handles().SetLimit(HANDLE_LIMIT);
    host_.SetInstanceOrigin(in_.Bool() ? inprocess::InstanceOrigin::OLD_PROJECT
                                       : inprocess::InstanceOrigin::NEW);
    // The host sets the module up once when it loads it, before anything else.
    Expect(host_.GlobalSetup() == PF_Err_NONE, "global setup failed");
    Expect(host_.ParamsSetup() == PF_Err_NONE, "parameter setup failed");
    // No fault is planned during setup, so anything still held counts as a failure and keeps the
    // loop below from starting.
    CheckLedger("setup", std::nullopt);

    for (int i = 0; i < MAX_COMMANDS && failures_.empty() && !stopped_; ++i) {
      RunCommand(static_cast<Command>(in_.Below(static_cast<std::size_t>(Command::COUNT))));
      // Tested after the command, so even an empty input runs one: its zeros decode to ABOUT
      // without a fault.
      if (in_.Exhausted()) break;
    }
    return failures_;
  }

 private:
  void Expect(bool holds, const std::string& what) {
    if (!holds) failures_.push_back(what);
  }

  void ExpectOutDataKept(const std::vector<std::string>& members, const std::string& name) {
    if (members.empty()) return;
    std::string list;
    for (const std::string& member : members) list += (list.empty() ? "" : ", ") + member;
    failures_.push_back(name + ": out_data written (" + list + ")");
  }

  void RunCommand(Command command) {
    const std::optional<PlannedFault> fault = DecodeFault(in_);
    // Fired counts the calls in the ledger, so those of the previous command must go first. The
    // old fault and in_data edit are cleared too, or they would act on this command as well.
    host_.HostLedger().ClearCalls();
    host_.Faults().Clear();
    host_.SetInDataEdit(nullptr);
    if (fault) PlanFault(host_, *fault);

    std::string name;
    PF_Err err = PF_Err_NONE;
    bool answered_by_handler = true;  // a selector the module dispatches
    switch (command) {
      case Command::ABOUT: {
        name = "about";
        std::string message;
        err = host_.About(&message);
        const PF_OutData& out = host_.LastOutData();
        // The search is bounded by the size of the buffer, so a message without a terminator is
        // reported and not read past its end.
        Expect(std::memchr(out.return_msg, '\0', (PF_MAX_EFFECT_MSG_LEN + 1)) != nullptr,
               "about: return_msg not terminated");
        break;
      }
      case Command::GLOBAL_SETUP:
        name = "global setup";
        err = host_.GlobalSetup();
        break;
      case Command::PARAMS_SETUP:
        name = "params setup";
        err = host_.ParamsSetup();
        // A host drops an instance whose parameters could not be set up.
        stopped_ = err != PF_Err_NONE;
        break;
      case Command::UPDATE_PARAMS_UI:
        name = "update params UI";
        err = host_.UpdateParamsUI();
        // Checked only without a fault, since a failed stream call may rightly leave the flag
        // unset.
        if (!fault) {
          Expect((host_.Aegp().Flags(BLUR_SMOOTHNESS) & AEGP_DynStreamFlag_HIDDEN) != 0,
                 "update params UI: Blur Smoothness not hidden");
        }
        break;
      case Command::SMART_FRAME:
      case Command::RENDER:
        name = command == Command::RENDER ? "render" : "smart frame";
        err = RunFrame(command, fault);
        break;
      case Command::OTHER: {
        const A_long selector = in_.Pick(OTHER_SELECTORS);
        name = "selector " + std::to_string(selector);
        err = host_.Send(selector);
        // Members only: the padding of a value-initialised record need not be zero.
        const PF_OutData untouched{};
        ExpectOutDataKept(DifferingMembers(host_.LastOutData(), untouched), name);
        // Makes CheckAnswer expect PF_Err_NONE whatever fault was planned.
        answered_by_handler = false;
        break;
      }
      case Command::COUNT:
        break;
    }
    CheckAnswer(name, err, fault, answered_by_handler, command);
    CheckLedger(name, fault);
  }

  // The answer is PF_Err_NONE unless a host call failed, and then the one its failure calls for.
  void CheckAnswer(const std::string& name, PF_Err err, const std::optional<PlannedFault>& fault,
                   bool answered_by_handler, Command command) {
    PF_Err expected = PF_Err_NONE;
    // A planned fault that no call met changes nothing: the command must still answer PF_Err_NONE.
    if (fault && answered_by_handler && Fired(host_, *fault)) {
      // Only the handlers that require the basic suite notice that it is missing.
      const bool opens_scope = command != Command::GLOBAL_SETUP && command != Command::PARAMS_SETUP;
      expected = ExpectedAnswer(*fault, opens_scope);
    }
    if (err != expected) {
      failures_.push_back(name + ": answered " + std::to_string(err) + ", expected " +
                          std::to_string(expected) + FaultText(fault));
    }
  }

  void CheckLedger(const std::string& name, const std::optional<PlannedFault>& fault) {
    inprocess::Ledger& ledger = host_.HostLedger();
    if (ledger.Clean()) return;
    std::size_t held = 0;
    for (Holding kind : {Holding::SUITE, Holding::HANDLE, Holding::HANDLE_LOCK,
                         Holding::PARAM_CHECKOUT, Holding::EFFECT_REF, Holding::STREAM_REF}) {
      // Leaves out only the kind of holding that the fault itself explains. After a refused
      // ReleaseSuite, for example, a suite may remain, but a handle left behind still fails the
      // check.
      if (!KeptByRefusal(fault, kind)) held += ledger.HeldOf(kind);
    }
    if (held == 0 && ledger.Violations().empty()) {
      // The host refused a release; what it kept stays with it, and the instance ends here.
      stopped_ = true;
      return;
    }
    failures_.push_back(name + ": ledger not clean" + FaultText(fault) + "\n" + ledger.Report());
  }

  PF_Err RunFrame(Command command, const std::optional<PlannedFault>& fault) {
    const bool smart = command == Command::SMART_FRAME;
    // The classic command has no float worlds.
    static const PixelDepth smart_depths[] = {PixelDepth::BITS_8, PixelDepth::BITS_16,
                                              PixelDepth::BITS_32};
    static const PixelDepth classic_depths[] = {PixelDepth::BITS_8, PixelDepth::BITS_16};
    const PixelDepth depth = smart ? in_.Pick(smart_depths) : in_.Pick(classic_depths);
    const WorldShape input_shape = DecodeShape(in_, depth);
    const std::uint8_t output_choice = in_.Byte();
    // Three quarters of the byte values give the output the input's shape; the rest decode a shape
    // of its own, which may be smaller or larger.
    const WorldShape output_shape = output_choice < 192 ? input_shape : DecodeShape(in_, depth);
    const std::uint32_t seed = in_.U32();
    const std::uint8_t style = in_.Byte();
    const std::uint8_t world_flags = in_.Byte();
    DecodeParams(in_, host_);

    HostWorld input(input_shape);
    HostWorld output(output_shape);
    PixelSource pixels(seed, style);
    FillWorld(input, pixels);
    FillWorld(output, pixels);  // what the host's output buffer held before
    // Both copies are taken before the command, as the state that the checks below compare
    // against.
    const HostWorld input_before = input.Clone();
    const HostWorld output_before = output.Clone();

    FrameSetup frame;
    // A layer with no pixels at this time, or no output world: smart render only.
    frame.input = smart && world_flags % 16 == 1 ? nullptr : &input;
    // One value of the low four bits selects each case, so the input and the output are never both
    // absent.
    frame.output = smart && world_flags % 16 == 2 ? nullptr : &output;
    frame.downsample_x = DecodeDownsample(in_);
    frame.downsample_y = DecodeDownsample(in_);
    frame.time.current_time = DecodeTime(in_);
    frame.time.time_step = DecodeTime(in_);
    frame.time.time_scale = DecodeTimeScale(in_);
    // Both bits must be set, so a quarter of the flag bytes give a smart frame an invalid depth.
    const bool valid_depth = !(smart && (world_flags & 0x30u) == 0x30u);
    if (!valid_depth) frame.bitdepth = DecodeInvalidDepth(in_);
    if ((world_flags & 0x40u) != 0) {
      // Gives -64 to 191, so rectangles can be negative, empty or inside out and layer sizes can
      // be negative.
      const auto coordinate = [this] { return static_cast<A_long>(in_.Byte()) - 64; };
      // Braces evaluate their elements from left to right. The arguments of a function call have
      // no fixed order, and the same input could then decode differently under another compiler.
      frame.request = PF_LRect{coordinate(), coordinate(), coordinate(), coordinate()};
      frame.layer_width = coordinate();
      frame.layer_height = coordinate();
    }

    const PF_Err err = smart ? host_.SmartFrame(frame) : host_.Render(frame);

    const std::string name = smart ? "smart frame" : "render";
    Expect(input.SamePixels(input_before), name + ": the input world was written");
    Expect(input.PaddingIntact(), name + ": the input's row padding was written");
    Expect(output.PaddingIntact(), name + ": the output's row padding was written");
    const OutputState state = Compare(input_before, output_before, output);
    Expect(state.outside_kept, name + ": output pixels beyond the input were written");

    const bool fired = fault && Fired(host_, *fault);
    const Outcome outcome = FrameOutcome(fault, fired);
    // The world can be absent because the frame was set up so, or because the fault made the
    // checkout hand back null.
    const bool no_world = frame.input == nullptr || frame.output == nullptr ||
                          (fired && outcome == Outcome::NO_WORLD);
    // An error is judged first, because it allows two states of the output where the next two
    // cases allow one. Without an error, a frame with nothing to render must leave the output
    // untouched, and one without a work buffer must leave the exact copy.
    if (err != PF_Err_NONE) {
      Expect(state.untouched || state.exact_copy,
             name + ": failed with " + std::to_string(err) +
                 " but the output is neither untouched nor the copy" + FaultText(fault));
    } else if (no_world || !valid_depth) {
      Expect(state.untouched, name + ": nothing to render, but the output was written");
    } else if (fired && outcome == Outcome::KEEPS_COPY) {
      Expect(state.exact_copy,
             name + ": no work buffer, but the output is not the copy" + FaultText(fault));
    } else {
      // Reached by normal frames and by those whose fault is ignored. The blurred colours are not
      // judged here, only alpha and the colour of transparent pixels.
      Expect(state.keeps_masked,
             name + ": alpha or a transparent pixel's colour changed at " + state.first_mismatch);
    }
    return err;
  }

  ByteReader in_;
  InProcessHost host_{entryPointFunc};
  bool stopped_ = false;
  std::vector<std::string> failures_;
};

}  // namespace

// Each call builds its own Script and host, so no ledger entry or planned fault passes from one
// input to the next.
std::vector<std::string> RunEntryPointScript(const std::uint8_t* data, std::size_t size) {
  return Script(data, size).Run();
}

}  // namespace tavik::fuzz
