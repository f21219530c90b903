#include "fuzz/EntryPointHarness.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "blur/FloatBits.h"
#include "fuzz/ByteReader.h"
#include "host/EntryPoint.h"
#include "inprocess_host/InProcessHost.h"
#include "pipeline/ParamIndices.h"

namespace tavik::fuzz {
namespace {

using inprocess::FrameSetup;
using inprocess::Holding;
using inprocess::HostWorld;
using inprocess::InProcessHost;
using inprocess::PixelDepth;
using inprocess::RowOrder;
using inprocess::WorldShape;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr A_long kIntMin = std::numeric_limits<A_long>::min();
constexpr A_long kIntMax = std::numeric_limits<A_long>::max();

// Live handle memory the host lends. Beyond it host_new_handle answers null, as a host short of
// memory does; it also keeps huge radii from building kernels of millions of taps.
constexpr A_u_longlong kHandleLimit = 64 * 1024;

constexpr int kMaxCommands = 6;

// ---- Faults ---------------------------------------------------------------------------------

// What the module must make of a host call that failed or handed back null.
enum class Outcome {
  kAnswered,   // the command answers the call's code
  kRaises,     // a suite that cannot be obtained: the command answers 512
  kIgnored,    // the command answers PF_Err_NONE
  kKeepsCopy,  // no work buffer: PF_Err_NONE, and the output is the exact copy of the input
  kNoWorld,    // a checked-out world is null: PF_Err_NONE, and the output is untouched
};

// Refused releases leave the refused item with the host: the ledger then holds it, and only it.
struct FaultTarget {
  const char* call;
  bool handsBackNull;  // FaultKind::kNullResult rather than kFail
  Outcome outcome;
  std::optional<Holding> keptByRefusal;
};

constexpr FaultTarget kFaultTargets[] = {
    {"AcquireSuite", false, Outcome::kRaises, std::nullopt},
    {"AcquireSuite", true, Outcome::kRaises, std::nullopt},
    {"ReleaseSuite", false, Outcome::kIgnored, Holding::kSuite},
    {"checkout_layer", false, Outcome::kAnswered, std::nullopt},
    {"checkout_layer_pixels", false, Outcome::kAnswered, std::nullopt},
    {"checkout_layer_pixels", true, Outcome::kNoWorld, std::nullopt},
    {"checkout_output", false, Outcome::kAnswered, std::nullopt},
    {"checkout_output", true, Outcome::kNoWorld, std::nullopt},
    {"checkout_param", false, Outcome::kAnswered, std::nullopt},
    {"checkin_param", false, Outcome::kAnswered, Holding::kParamCheckout},
    {"copy", false, Outcome::kAnswered, std::nullopt},
    {"add_param", false, Outcome::kAnswered, std::nullopt},
    {"host_new_handle", false, Outcome::kKeepsCopy, std::nullopt},
    {"host_new_handle", true, Outcome::kKeepsCopy, std::nullopt},
    {"host_lock_handle", false, Outcome::kKeepsCopy, std::nullopt},
    {"host_lock_handle", true, Outcome::kKeepsCopy, std::nullopt},
    {"AEGP_GetNewEffectForEffect", false, Outcome::kAnswered, std::nullopt},
    {"AEGP_GetNewEffectForEffect", true, Outcome::kIgnored, std::nullopt},
    {"AEGP_DisposeEffect", false, Outcome::kAnswered, Holding::kEffectRef},
    {"AEGP_GetNewEffectStreamByIndex", false, Outcome::kIgnored, std::nullopt},
    {"AEGP_GetNewEffectStreamByIndex", true, Outcome::kIgnored, std::nullopt},
    {"AEGP_DisposeStream", false, Outcome::kIgnored, Holding::kStreamRef},
    {"AEGP_GetDynamicStreamFlags", false, Outcome::kIgnored, std::nullopt},
    {"AEGP_SetDynamicStreamFlag", false, Outcome::kIgnored, std::nullopt},
};

// Suite subjects a suite fault may name; empty names any suite.
const char* const kSuiteSubjects[] = {"",
                                      "PF ANSI Suite v1",
                                      "PF Handle Suite v2",
                                      "AEGP PF Interface Suite v1",
                                      "AEGP Effect Suite v3",
                                      "AEGP Stream Suite v7",
                                      "AEGP Dynamic Stream Suite v3"};

const A_long kErrorCodes[] = {1,
                              PF_Err_OUT_OF_MEMORY,
                              6,
                              7,
                              PF_Err_INTERNAL_STRUCT_DAMAGED,
                              PF_Err_BAD_CALLBACK_PARAM,
                              -1,
                              kIntMax,
                              kIntMin};

struct PlannedFault {
  const FaultTarget* target = nullptr;  // null: the host supplies no basic suite
  std::string subject;
  int nth = 0;
  A_long code = 0;
};

std::optional<PlannedFault> DecodeFault(ByteReader& in) {
  const std::uint8_t choice = in.Byte();
  if (choice < 96) return std::nullopt;
  PlannedFault fault;
  if (choice >= 250) return fault;  // null pica_basicP
  fault.target = &in.Pick(kFaultTargets);
  const std::string call = fault.target->call;
  if (call == "AcquireSuite" || call == "ReleaseSuite") fault.subject = in.Pick(kSuiteSubjects);
  fault.nth = static_cast<int>(in.Below(7));  // 0: every matching call
  fault.code = in.Pick(kErrorCodes);
  return fault;
}

void Plan(InProcessHost& host, const PlannedFault& fault) {
  if (fault.target == nullptr) {
    host.SetInDataEdit([](PF_InData& in_data) { in_data.pica_basicP = nullptr; });
  } else if (fault.target->handsBackNull) {
    host.faults().NullResult(fault.target->call, fault.nth, fault.subject);
  } else {
    host.faults().Fail(fault.target->call, fault.code, fault.nth, fault.subject);
  }
}

// Whether the planned fault met a call it applies to during the last command.
bool Fired(InProcessHost& host, const PlannedFault& fault) {
  if (fault.target == nullptr) return true;
  int matching = 0;
  for (const inprocess::HostCall& call : host.ledger().CallsNamed(fault.target->call)) {
    if (fault.subject.empty() || call.args.rfind(fault.subject, 0) == 0) ++matching;
  }
  return fault.nth == 0 ? matching > 0 : matching >= fault.nth;
}

// ---- Worlds ---------------------------------------------------------------------------------

const A_long kSizes[] = {0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 17, 24, 31};

// A small deterministic stream of pixel values, so a few input bytes describe a whole frame.
class PixelSource {
 public:
  PixelSource(std::uint32_t seed, std::uint8_t style) : state_(seed | 1u), style_(style) {}

  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

  // Alpha: opaque, transparent or anything, in a mix the style byte sets.
  bool Transparent() { return Next() % 4 < (style_ & 3u); }

  float FloatChannel() {
    static const float kSpecials[] = {kNaN,
                                      -kNaN,
                                      kInf,
                                      -kInf,
                                      -0.0f,
                                      0.0f,
                                      std::numeric_limits<float>::max(),
                                      std::numeric_limits<float>::denorm_min(),
                                      1.0f,
                                      0.5f};
    const std::uint32_t r = Next();
    if ((style_ & 4u) != 0 && r % 5 == 0) return kSpecials[(r / 5) % 10];
    if ((style_ & 8u) != 0 && r % 7 == 0) return FloatFromBits(Next());
    return static_cast<float>(r % 4001) / 1000.0f - 1.0f;
  }

  float FloatAlpha() {
    static const float kAlphas[] = {0.0f, -0.0f, kNaN, 1.0f, -0.001f, kInf, 0.25f};
    return Transparent() ? kAlphas[Next() % 3] : kAlphas[3 + Next() % 4];
  }

 private:
  std::uint32_t state_;
  std::uint8_t style_;
};

void FillWorld(HostWorld& world, PixelSource& source) {
  for (A_long y = 0; y < world.Height(); ++y) {
    for (A_long x = 0; x < world.Width(); ++x) {
      switch (world.Depth()) {
        case PixelDepth::k8: {
          PF_Pixel8& p = world.At8(x, y);
          p.alpha = source.Transparent() ? 0 : static_cast<A_u_char>(1 + source.Next() % 255);
          p.red = static_cast<A_u_char>(source.Next());
          p.green = static_cast<A_u_char>(source.Next());
          p.blue = static_cast<A_u_char>(source.Next());
          break;
        }
        case PixelDepth::k16: {
          PF_Pixel16& p = world.At16(x, y);
          p.alpha = source.Transparent() ? 0 : static_cast<A_u_short>(1 + source.Next() % 32768);
          // Mostly the depth's own range, now and then any 16-bit value.
          const std::uint32_t range = source.Next() % 8 == 0 ? 65536u : 32769u;
          p.red = static_cast<A_u_short>(source.Next() % range);
          p.green = static_cast<A_u_short>(source.Next() % range);
          p.blue = static_cast<A_u_short>(source.Next() % range);
          break;
        }
        case PixelDepth::k32: {
          PF_PixelFloat& p = world.AtFloat(x, y);
          p.alpha = source.FloatAlpha();
          p.red = source.FloatChannel();
          p.green = source.FloatChannel();
          p.blue = source.FloatChannel();
          break;
        }
      }
    }
  }
}

WorldShape DecodeShape(ByteReader& in, PixelDepth depth) {
  WorldShape shape;
  shape.depth = depth;
  shape.width = in.Pick(kSizes);
  shape.height = in.Pick(kSizes);
  const std::uint8_t layout = in.Byte();
  shape.row_padding = static_cast<A_long>((layout & 7u) * inprocess::ChannelSize(depth));
  shape.order = (layout & 8u) != 0 ? RowOrder::kBottomUp : RowOrder::kTopDown;
  return shape;
}

const unsigned char* PixelBytes(const HostWorld& world, A_long x, A_long y) {
  return world.Row(y) + static_cast<std::size_t>(x) * inprocess::PixelSize(world.Depth());
}

bool Transparent(const HostWorld& world, A_long x, A_long y) {
  const PixelDepth depth = world.Depth();
  if (depth == PixelDepth::k8) return world.At8(x, y).alpha == 0;
  if (depth == PixelDepth::k16) return world.At16(x, y).alpha == 0;
  const float alpha = world.AtFloat(x, y).alpha;
  return alpha == 0.0f || std::isnan(alpha);
}

// What the module left in the output, against the input and the output as handed over.
struct OutputState {
  bool untouched = true;    // every pixel as the host handed it over
  bool exactCopy = true;    // the input's pixels where the worlds overlap, untouched elsewhere
  bool keepsMasked = true;  // the input's alpha, and its colour at transparent pixels
  bool outsideKept = true;  // pixels beyond the input untouched
  std::string firstMismatch;
};

OutputState Compare(const HostWorld& input, const HostWorld& before, const HostWorld& output) {
  OutputState state;
  const std::size_t pixel = inprocess::PixelSize(output.Depth());
  const std::size_t channel = inprocess::ChannelSize(output.Depth());
  for (A_long y = 0; y < output.Height(); ++y) {
    for (A_long x = 0; x < output.Width(); ++x) {
      const unsigned char* now = PixelBytes(output, x, y);
      if (std::memcmp(now, PixelBytes(before, x, y), pixel) != 0) state.untouched = false;
      if (x >= input.Width() || y >= input.Height()) {
        if (std::memcmp(now, PixelBytes(before, x, y), pixel) != 0) {
          state.outsideKept = state.exactCopy = false;
        }
        continue;
      }
      const unsigned char* source = PixelBytes(input, x, y);
      if (std::memcmp(now, source, pixel) != 0) state.exactCopy = false;
      const bool alphaKept = std::memcmp(now, source, channel) == 0;
      const bool colourKept = std::memcmp(now + channel, source + channel, 3 * channel) == 0;
      if (!alphaKept || (Transparent(input, x, y) && !colourKept)) {
        if (state.keepsMasked) {
          state.firstMismatch = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
        state.keepsMasked = false;
      }
    }
  }
  return state;
}

// ---- Parameters -----------------------------------------------------------------------------

const double kAmounts[] = {std::nan(""), -HUGE_VAL, HUGE_VAL, -1e9,   -5.0, -0.5, -0.0,   0.0,
                           1e-30,        0.4,       0.99,     1.0,    1.5,  2.5,  3.0,    5.0,
                           7.75,         12.0,      33.0,     1000.0, 1e5,  1e9,  3.4e38, 1e300};
const PF_Fixed kSmoothness[] = {
    0, 1 << 16, 0x258000 /* 37.5 */, 100 << 16, -(1 << 16), kIntMin, kIntMax, 0x8000};
const A_long kRepeats[] = {kIntMin, -3, -1, 0, 1, 1, 2, 2, 3, 4, 5, 7, 10, 11, 16, kIntMax};
const A_long kBiases[] = {1, 2, 1, 2, 0, 3, -1, kIntMin, kIntMax};
const A_long kCheckboxes[] = {0, 1, 0x100, -1, 2};

void DecodeParams(ByteReader& in, InProcessHost& host) {
  const std::uint8_t amountChoice = in.Byte();
  const double amount = amountChoice < 128 ? amountChoice / 4.0 : kAmounts[amountChoice % 24];
  const PF_Fixed smoothness = in.Bool() ? static_cast<PF_Fixed>(in.U32()) : in.Pick(kSmoothness);
  const A_long repeat = in.Pick(kRepeats);
  A_long bias = in.Pick(kBiases);
  // A count far beyond the slider's range runs that many repetitions; the host never sends one,
  // so here it comes only with a bias under which no repetition runs and the frame stays quick.
  if (repeat > 16 && (bias == 1 || bias == 2)) bias = 0;
  host.params().SetFloat(BLUR_AMOUNT, amount);
  host.params().SetFixed(BLUR_SMOOTHNESS, smoothness);
  host.params().SetSlider(BLUR_REPEAT, repeat);
  host.params().SetPopup(BLUR_BIAS, bias);
  host.params().SetCheckbox(BLUR_LEGACY, in.Pick(kCheckboxes));
}

// The host sends positive factors; zero and negative numerators and a zero denominator show
// that the module survives them too.
const A_long kNumerators[] = {1, 1, 1, 2, 3, 7, 0, -1, kIntMax};
const A_u_long kDenominators[] = {1, 1, 2, 4, 3, 1000, 0, std::numeric_limits<A_u_long>::max()};
const A_long kTimes[] = {0, 1, -1, 7, kIntMax};
const A_u_long kTimeScales[] = {30, 1, 0, 24000};
const A_short kInvalidDepths[] = {0, 1, 7, 24, 64, -8};

// ---- The script -----------------------------------------------------------------------------

enum class Command {
  kAbout,
  kGlobalSetup,
  kParamsSetup,
  kUpdateParamsUi,
  kSmartFrame,
  kRender,
  kOther,
  kCount
};

const A_long kOtherSelectors[] = {2,  3,  5,  6,  7,  8,  9,  10, 12,   13, 15,      16,
                                  17, 18, 19, 20, 21, 22, 25, 26, 1000, -1, kIntMin, kIntMax};

class Script {
 public:
  Script(const std::uint8_t* data, std::size_t size) : in_(data, size) {}

  std::vector<std::string> Run() {
    host_.handles().SetLimit(kHandleLimit);
    host_.SetInstanceOrigin(in_.Bool() ? inprocess::InstanceOrigin::kOldProject
                                       : inprocess::InstanceOrigin::kNew);
    // The host sets the module up once when it loads it, before anything else.
    Expect(host_.GlobalSetup() == PF_Err_NONE, "global setup failed");
    Expect(host_.ParamsSetup() == PF_Err_NONE, "parameter setup failed");
    CheckLedger("setup", std::nullopt);

    for (int i = 0; i < kMaxCommands && failures_.empty() && !stopped_; ++i) {
      RunCommand(static_cast<Command>(in_.Below(static_cast<std::size_t>(Command::kCount))));
      if (in_.Exhausted()) break;
    }
    return failures_;
  }

 private:
  void Expect(bool holds, const std::string& what) {
    if (!holds) failures_.push_back(what);
  }

  void RunCommand(Command command) {
    const std::optional<PlannedFault> fault = DecodeFault(in_);
    host_.ledger().ClearCalls();
    host_.faults().Clear();
    host_.SetInDataEdit(nullptr);
    if (fault) Plan(host_, *fault);

    std::string name;
    PF_Err err = PF_Err_NONE;
    bool answeredByHandler = true;  // a selector the module dispatches
    switch (command) {
      case Command::kAbout: {
        name = "about";
        std::string message;
        err = host_.About(&message);
        const PF_OutData& out = host_.LastOutData();
        Expect(std::memchr(out.return_msg, '\0', (PF_MAX_EFFECT_MSG_LEN + 1)) != nullptr,
               "about: return_msg not terminated");
        break;
      }
      case Command::kGlobalSetup:
        name = "global setup";
        err = host_.GlobalSetup();
        break;
      case Command::kParamsSetup:
        name = "params setup";
        err = host_.ParamsSetup();
        // A host drops an instance whose parameters could not be set up.
        stopped_ = err != PF_Err_NONE;
        break;
      case Command::kUpdateParamsUi:
        name = "update params UI";
        err = host_.UpdateParamsUI();
        if (!fault) {
          Expect((host_.aegp().Flags(BLUR_SMOOTHNESS) & AEGP_DynStreamFlag_HIDDEN) != 0,
                 "update params UI: Blur Smoothness not hidden");
        }
        break;
      case Command::kSmartFrame:
      case Command::kRender:
        name = command == Command::kRender ? "render" : "smart frame";
        err = RunFrame(command, fault);
        break;
      case Command::kOther: {
        const A_long selector = in_.Pick(kOtherSelectors);
        name = "selector " + std::to_string(selector);
        err = host_.Send(selector);
        const PF_OutData untouched{};
        Expect(std::memcmp(&host_.LastOutData(), &untouched, sizeof untouched) == 0,
               name + ": out_data written");
        answeredByHandler = false;
        break;
      }
      case Command::kCount:
        break;
    }
    CheckAnswer(name, err, fault, answeredByHandler, command);
    CheckLedger(name, fault);
  }

  // The answer is PF_Err_NONE unless a host call failed, and then the one its failure calls for.
  void CheckAnswer(const std::string& name, PF_Err err, const std::optional<PlannedFault>& fault,
                   bool answeredByHandler, Command command) {
    std::optional<PF_Err> expected = PF_Err_NONE;
    if (fault && answeredByHandler && Fired(host_, *fault)) {
      if (fault->target == nullptr) {
        // Only the handlers that open a suite scope notice a missing basic suite.
        const bool opensScope =
            command != Command::kGlobalSetup && command != Command::kParamsSetup;
        expected = opensScope ? PF_Err_INTERNAL_STRUCT_DAMAGED : PF_Err_NONE;
      } else {
        switch (fault->target->outcome) {
          case Outcome::kAnswered:
            expected = fault->code;
            break;
          case Outcome::kRaises:
            expected = PF_Err_INTERNAL_STRUCT_DAMAGED;
            break;
          default:
            break;
        }
      }
    }
    if (err != *expected) {
      failures_.push_back(name + ": answered " + std::to_string(err) + ", expected " +
                          std::to_string(*expected) + FaultText(fault));
    }
  }

  void CheckLedger(const std::string& name, const std::optional<PlannedFault>& fault) {
    inprocess::Ledger& ledger = host_.ledger();
    if (ledger.Clean()) return;
    std::size_t held = 0;
    for (Holding kind : {Holding::kSuite, Holding::kHandle, Holding::kHandleLock,
                         Holding::kParamCheckout, Holding::kEffectRef, Holding::kStreamRef}) {
      if (!KeptByRefusal(fault, kind)) held += ledger.HeldOf(kind);
    }
    if (held == 0 && ledger.Violations().empty()) {
      // The host refused a release; what it kept stays with it, and the instance ends here.
      stopped_ = true;
      return;
    }
    failures_.push_back(name + ": ledger not clean" + FaultText(fault) + "\n" + ledger.Report());
  }

  // What a host that refuses a release, or refuses for good the suite that releases it, keeps.
  static bool KeptByRefusal(const std::optional<PlannedFault>& fault, Holding kind) {
    if (!fault || fault->target == nullptr) return false;
    const FaultTarget& target = *fault->target;
    if (target.keptByRefusal.has_value() && *target.keptByRefusal == kind) return true;
    // The effect reference goes back through "AEGP Effect Suite", asked for only to dispose it.
    return kind == Holding::kEffectRef && std::string(target.call) == "AcquireSuite" &&
           fault->nth == 0 && (fault->subject.empty() || fault->subject == "AEGP Effect Suite v3");
  }

  static std::string FaultText(const std::optional<PlannedFault>& fault) {
    if (!fault) return "";
    if (fault->target == nullptr) return " (fault: null pica_basicP)";
    return std::string(" (fault: ") + fault->target->call +
           (fault->target->handsBackNull ? " null" : " code " + std::to_string(fault->code)) +
           (fault->subject.empty() ? "" : " [" + fault->subject + "]") + " nth " +
           std::to_string(fault->nth) + ")";
  }

  PF_Err RunFrame(Command command, const std::optional<PlannedFault>& fault) {
    const bool smart = command == Command::kSmartFrame;
    // The classic command has no float worlds.
    static const PixelDepth kSmartDepths[] = {PixelDepth::k8, PixelDepth::k16, PixelDepth::k32};
    static const PixelDepth kClassicDepths[] = {PixelDepth::k8, PixelDepth::k16};
    const PixelDepth depth = smart ? in_.Pick(kSmartDepths) : in_.Pick(kClassicDepths);
    const WorldShape inputShape = DecodeShape(in_, depth);
    const std::uint8_t outputChoice = in_.Byte();
    const WorldShape outputShape = outputChoice < 192 ? inputShape : DecodeShape(in_, depth);
    const std::uint32_t seed = in_.U32();
    const std::uint8_t style = in_.Byte();
    const std::uint8_t worldFlags = in_.Byte();
    DecodeParams(in_, host_);

    HostWorld input(inputShape);
    HostWorld output(outputShape);
    PixelSource pixels(seed, style);
    FillWorld(input, pixels);
    FillWorld(output, pixels);  // what the host's output buffer held before
    const HostWorld inputBefore = input.Clone();
    const HostWorld outputBefore = output.Clone();

    FrameSetup frame;
    // A layer with no pixels at this time, or no output world: smart render only.
    frame.input = smart && worldFlags % 16 == 1 ? nullptr : &input;
    frame.output = smart && worldFlags % 16 == 2 ? nullptr : &output;
    frame.downsample_x = PF_RationalScale{in_.Pick(kNumerators), in_.Pick(kDenominators)};
    frame.downsample_y = PF_RationalScale{in_.Pick(kNumerators), in_.Pick(kDenominators)};
    frame.time.current_time = in_.Pick(kTimes);
    frame.time.time_step = in_.Pick(kTimes);
    frame.time.time_scale = in_.Pick(kTimeScales);
    const bool validDepth = !(smart && (worldFlags & 0x30u) == 0x30u);
    if (!validDepth) frame.bitdepth = in_.Pick(kInvalidDepths);
    if ((worldFlags & 0x40u) != 0) {
      const auto coordinate = [this] { return static_cast<A_long>(in_.Byte()) - 64; };
      frame.request = PF_LRect{coordinate(), coordinate(), coordinate(), coordinate()};
      frame.layer_width = coordinate();
      frame.layer_height = coordinate();
    }

    const PF_Err err = smart ? host_.SmartFrame(frame) : host_.Render(frame);

    const std::string name = smart ? "smart frame" : "render";
    Expect(input.SamePixels(inputBefore), name + ": the input world was written");
    Expect(input.PaddingIntact(), name + ": the input's row padding was written");
    Expect(output.PaddingIntact(), name + ": the output's row padding was written");
    const OutputState state = Compare(inputBefore, outputBefore, output);
    Expect(state.outsideKept, name + ": output pixels beyond the input were written");

    const bool fired = fault && Fired(host_, *fault);
    const Outcome outcome =
        fired && fault->target != nullptr ? fault->target->outcome : Outcome::kIgnored;
    const bool noWorld = frame.input == nullptr || frame.output == nullptr ||
                         (fired && outcome == Outcome::kNoWorld);
    if (err != PF_Err_NONE) {
      Expect(state.untouched || state.exactCopy,
             name + ": failed with " + std::to_string(err) +
                 " but the output is neither untouched nor the copy" + FaultText(fault));
    } else if (noWorld || !validDepth) {
      Expect(state.untouched, name + ": nothing to render, but the output was written");
    } else if (fired && outcome == Outcome::kKeepsCopy) {
      Expect(state.exactCopy,
             name + ": no work buffer, but the output is not the copy" + FaultText(fault));
    } else {
      Expect(state.keepsMasked,
             name + ": alpha or a transparent pixel's colour changed at " + state.firstMismatch);
    }
    return err;
  }

  ByteReader in_;
  InProcessHost host_{entryPointFunc};
  bool stopped_ = false;
  std::vector<std::string> failures_;
};

}  // namespace

std::vector<std::string> RunEntryPointScript(const std::uint8_t* data, std::size_t size) {
  return Script(data, size).Run();
}

}  // namespace tavik::fuzz
