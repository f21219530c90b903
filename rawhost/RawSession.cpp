/*
 * Checks the module's answers against literal expected values, which are read out of byte records
 * at published offsets. CheckProtocol takes one host through global setup, about, parameter setup
 * and UI update, in that order, because the later checks read records and call logs that the
 * earlier commands filled. RenderCase starts from a new host, so one frame case cannot affect the
 * next. Both collect deviations as lines of text and carry on after a failed command, so one run
 * can report several. The host's own problems and the slots called outside the intended list are
 * added at the end.
 */
#include "rawhost/RawSession.h"

#include <algorithm>
#include <cstring>

#include "rawhost/PublishedOffsets.h"

namespace tavik::rawhost {

namespace {

// Copies the bytes out, so the offset need not be aligned for T. T must be trivially copyable, and
// the caller must keep offset + sizeof(T) within the record, since no bound is checked here.
template <typename T>
T Get(const std::vector<unsigned char>& record, std::size_t offset) {
  T value;
  std::memcpy(&value, record.data() + offset, sizeof value);
  return value;
}

// The slots the module is meant to call, by their published tables and offsets.
const char* const INTENDED_SLOTS[] = {
    "PF_InteractCallbacks+0",
    "PF_InteractCallbacks+8",
    "PF_InteractCallbacks+16",
    "PF_UtilCallbacks+64",
    "PF_UtilCallbacks+336",
    "SPBasicSuite+0",
    "SPBasicSuite+8",
    "PF_ANSICallbacksSuite1+120",
    "PF_HandleSuite1+0",
    "PF_HandleSuite1+8",
    "PF_HandleSuite1+16",
    "PF_HandleSuite1+24",
    "AEGP_PFInterfaceSuite1+8",
    "AEGP_EffectSuite3+64",
    "AEGP_StreamSuite2+40",
    "AEGP_StreamSuite2+56",
    "AEGP_DynamicStreamSuite3+32",
    "AEGP_DynamicStreamSuite3+40",
    "PF_PreRenderCallbacks+0",
    "PF_SmartRenderCallbacks+0",
    "PF_SmartRenderCallbacks+8",
    "PF_SmartRenderCallbacks+16",
};

// One registered field: where it sits in the definition, and the value the effect publishes.
struct Field {
  // Used in the problem line to name the field.
  const char* what;
  std::size_t offset;  // from the start of PF_ParamDef
  // Held as a double whatever the field's own type, so that one table and one comparison serve all
  // kinds.
  double expected;
  // Selects how many bytes Read takes and how it interprets them. A wrong kind would read
  // neighbouring bytes or only part of the value.
  enum Kind { INT32, INT16, INT8, FLOAT, DOUBLE } kind;
};

// Widens the field to double. All the integer kinds here and float convert to double without
// rounding, so the result can be compared with ==: 6553600 stored as INT32 comes back as exactly
// 6553600.0.
double Read(const std::vector<unsigned char>& def, const Field& field) {
  switch (field.kind) {
    case Field::INT32:
      return Get<std::int32_t>(def, field.offset);
    case Field::INT16:
      return Get<std::int16_t>(def, field.offset);
    case Field::INT8:
      return Get<std::int8_t>(def, field.offset);
    case Field::FLOAT:
      return static_cast<double>(Get<float>(def, field.offset));
    case Field::DOUBLE:
      return Get<double>(def, field.offset);
  }
  // Reached only when kind holds none of the enumerators; it gives that path a value to return.
  return 0.0;
}

// What one registered definition must hold. The label is kept apart from the numeric fields
// because the record stores a pointer to it, found at label_offset; that offset is ignored when
// label is null.
struct ParamExpectation {
  const char* name;
  const char* label;  // the popup's choices or the checkbox's label; null for sliders
  std::size_t label_offset;
  std::vector<Field> fields;
};

// The per-type offsets below count from this point in the definition, while Field::offset counts
// from the definition's start, so U is added to each of them.
constexpr std::size_t U = published::PARAM_U;
// 1.0 in 16.16 fixed point. The fixed-point slider's limits are stored as integers scaled by this,
// so 100 is expected as 100 * 65536 = 6553600.
constexpr double FIXED_ONE = 65536.0;

// The five parameters as the effect defines them, in index order 1 to 5.
std::vector<ParamExpectation> Expectations() {
  using F = Field;
  // These three are templates for fields that all five parameters share. Their expected value of 0
  // is a placeholder that with() replaces.
  const F type = {"param_type", published::PARAM_TYPE, 0, F::INT32};
  const F id = {"id", published::PARAM_ID, 0, F::INT32};
  const F flags = {"flags", published::PARAM_FLAGS, 0, F::INT32};
  // Takes the field by value and returns the changed copy, so the template keeps its placeholder
  // for the next parameter.
  const auto with = [](F field, double value) {
    field.expected = value;
    return field;
  };
  // The order here is the index order, and the ids do not follow it: index 1 has id 5 and index 3
  // has id 3. A starting value and its default are checked separately, as the last entry expects 1
  // and 0. The curve tolerance is written as 0.05f widened to double, because the float read back
  // would not equal the double 0.05.
  return {
      {"Blur Amount",
       nullptr,
       0,
       {with(type, 10),
        with(id, 5),
        with(flags, 0),
        {"value", U + published::FLOAT_VALUE, 5, F::DOUBLE},
        {"valid_min", U + published::FLOAT_VALID_MIN, 1, F::FLOAT},
        {"valid_max", U + published::FLOAT_VALID_MAX, 1000, F::FLOAT},
        {"slider_min", U + published::FLOAT_SLIDER_MIN, 1, F::FLOAT},
        {"slider_max", U + published::FLOAT_SLIDER_MAX, 50, F::FLOAT},
        {"dephault", U + published::FLOAT_DEFAULT, 5, F::FLOAT},
        {"precision", U + published::FLOAT_PRECISION, 2, F::INT16},
        {"display_flags", U + published::FLOAT_DISPLAY_FLAGS, 0, F::INT16},
        {"curve_tolerance", U + published::FLOAT_CURVE_TOLERANCE, static_cast<double>(0.05f),
         F::FLOAT}}},
      {"Blur Smoothness",
       nullptr,
       0,
       {with(type, 2),
        with(id, 6),
        with(flags, 0),
        {"value", U + published::SLIDER_VALUE, 100 * FIXED_ONE, F::INT32},
        {"valid_min", U + published::SLIDER_VALID_MIN, 1 * FIXED_ONE, F::INT32},
        {"valid_max", U + published::SLIDER_VALID_MAX, 100 * FIXED_ONE, F::INT32},
        {"slider_min", U + published::SLIDER_SLIDER_MIN, 1 * FIXED_ONE, F::INT32},
        {"slider_max", U + published::SLIDER_SLIDER_MAX, 100 * FIXED_ONE, F::INT32},
        {"dephault", U + published::SLIDER_DEFAULT, 100 * FIXED_ONE, F::INT32},
        {"precision", U + published::FIXED_PRECISION, 1, F::INT16},
        {"display_flags", U + published::FIXED_DISPLAY_FLAGS, 1, F::INT16}}},
      {"Number of Repeat",
       nullptr,
       0,
       {with(type, 1),
        with(id, 3),
        with(flags, 0),
        {"value", U + published::SLIDER_VALUE, 2, F::INT32},
        {"valid_min", U + published::SLIDER_VALID_MIN, 1, F::INT32},
        {"valid_max", U + published::SLIDER_VALID_MAX, 10, F::INT32},
        {"slider_min", U + published::SLIDER_SLIDER_MIN, 1, F::INT32},
        {"slider_max", U + published::SLIDER_SLIDER_MAX, 10, F::INT32},
        {"dephault", U + published::SLIDER_DEFAULT, 2, F::INT32}}},
      {"Bias Direction",
       "Vertical|Horizontal",
       U + published::POPUP_NAMES,
       {with(type, 7),
        with(id, 4),
        with(flags, 0),
        {"value", U + published::POPUP_VALUE, 1, F::INT32},
        {"num_choices", U + published::POPUP_NUM_CHOICES, 2, F::INT16},
        {"dephault", U + published::POPUP_DEFAULT, 1, F::INT16}}},
      {"Legacy",
       "Legacy",
       U + published::CHECK_BOX_NAME,
       {with(type, 4),
        with(id, 7),
        with(flags, 0x80),
        {"value", U + published::CHECK_BOX_VALUE, 1, F::INT32},
        {"dephault", U + published::CHECK_BOX_DEFAULT, 0, F::INT8}}},
  };
}

// Pairs expected[i] with params[i + 1], because entry 0 is not one the effect adds and is not
// checked here.
void CheckParams(const RawHost& host, std::vector<std::string>* problems) {
  const std::vector<ParamExpectation> expected = Expectations();
  const auto& params = host.Params();
  // Must come before the loop, which indexes params up to expected.size(). With five expectations
  // the host must hold six entries; on any other count the fields are not compared at all.
  if (params.size() != expected.size() + 1) {
    problems->push_back(std::to_string(params.size() - 1) + " parameters added, not 5");
    return;
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::vector<unsigned char>& def = params[i + 1];
    const ParamExpectation& want = expected[i];
    const std::string where = "parameter " + std::to_string(i + 1) + " \"" + want.name + "\": ";
    const char* name = reinterpret_cast<const char*>(def.data() + published::PARAM_NAME);
    // strnlen stops at the field's size, so a name that fills the field without a terminator is
    // still compared without reading beyond it.
    if (std::string(name, strnlen(name, published::PARAM_NAME_SIZE)) != want.name) {
      problems->push_back(where + "name differs");
    }
    for (const Field& field : want.fields) {
      const double got = Read(def, field);
      // Exact on purpose: Read does not round, and the expected values are written as the stored
      // type would hold them.
      if (got != field.expected) {
        problems->push_back(where + field.what + " is " + std::to_string(got) + ", not " +
                            std::to_string(field.expected));
      }
    }
    // The record holds the label's address, not its characters, so the module's string must still
    // exist when this runs. A null pointer counts as a wrong label and is tested before strcmp.
    if (want.label != nullptr) {
      const char* label = Get<const char*>(def, want.label_offset);
      if (label == nullptr || std::strcmp(label, want.label) != 0) {
        problems->push_back(where + "label is not \"" + want.label + "\"");
      }
    }
  }
}

// Records a failed condition and returns, leaving the caller to go on with its next check.
void Expect(bool holds, const std::string& what, std::vector<std::string>* problems) {
  if (!holds) problems->push_back(what);
}

// The log holds std::string, so == compares the characters of the slot name and not the pointer.
std::size_t CountOf(const std::vector<std::string>& calls, const char* slot) {
  return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), slot));
}

// Call this after the last command of a session, as it reads the host's problems and call log as
// they stand at that moment.
void AddHostProblems(const RawHost& host, std::vector<std::string>* problems) {
  for (const std::string& problem : host.Problems()) problems->push_back(problem);
  for (const std::string& slot : ForeignSlots(host.Calls())) {
    problems->push_back("called " + slot);
  }
}

}  // namespace

// Keeps the order of first calls and lists a slot once however often it was called. With A
// intended, the calls A, X, X, Y, A give X, Y.
std::vector<std::string> ForeignSlots(const std::vector<std::string>& calls) {
  std::vector<std::string> foreign;
  for (const std::string& call : calls) {
    const bool intended = std::any_of(std::begin(INTENDED_SLOTS), std::end(INTENDED_SLOTS),
                                      [&call](const char* slot) { return call == slot; });
    if (!intended && std::find(foreign.begin(), foreign.end(), call) == foreign.end()) {
      foreign.push_back(call);
    }
  }
  return foreign;
}

std::vector<std::string> CheckProtocol(RawEntry entry) {
  std::vector<std::string> problems;
  RawHost host(entry);

  Expect(host.GlobalSetup() == ERR_NONE, "global setup failed", &problems);
  const std::vector<unsigned char>& out = host.OutData();
  // Version 1.2.0 packed as published: version in bits 19-21, subversion in bits 15-18.
  Expect(Get<std::uint32_t>(out, published::OUT_MY_VERSION) == ((1u << 19) | (2u << 15)),
         "my_version is not 1.2.0", &problems);
  // Compared as a whole, so an extra flag fails just as a missing one does. The three bits make
  // 0x6000040, and the two of out_flags2 make 0x1400.
  Expect(Get<std::int32_t>(out, published::OUT_OUT_FLAGS) == (0x40 | 0x2000000 | 0x4000000),
         "out_flags differ", &problems);
  Expect(Get<std::int32_t>(out, published::OUT_OUT_FLAGS2) == (0x400 | 0x1000), "out_flags2 differ",
         &problems);

  std::string message;
  Expect(host.About(&message) == ERR_NONE, "about failed", &problems);
  // rfind with position 0 can match only at the start, which makes this a prefix test. The text
  // after the first carriage return is left open.
  Expect(message.rfind("Tavik Blur v1.2.0\r", 0) == 0, "about text is \"" + message + "\"",
         &problems);
  Expect(CountOf(host.Calls(), "PF_ANSICallbacksSuite1+120") == 1,
         "the about box did not write through the ANSI suite's sprintf", &problems);

  Expect(host.ParamsSetup() == ERR_NONE, "parameter setup failed", &problems);
  // Five added parameters plus entry 0.
  Expect(Get<std::int32_t>(host.OutData(), published::OUT_NUM_PARAMS) == 6, "num_params is not 6",
         &problems);
  // One copy for each added parameter. A name written by other means could pass CheckParams, but
  // would leave this count short.
  Expect(CountOf(host.Calls(), "PF_UtilCallbacks+336") == 5,
         "names were not copied through the utility callbacks' strcpy", &problems);
  CheckParams(host, &problems);

  Expect(host.UpdateParamsUI() == ERR_NONE, "UI update failed", &problems);
  // Covers entry 0 as well. Only index 2, "Blur Smoothness", may end with a flag value, and it
  // must be exactly 2.
  for (std::int32_t index = 0; index < 6; ++index) {
    Expect(host.StreamFlags(index) == (index == 2 ? 2u : 0u),
           "stream flags of parameter " + std::to_string(index) + " are " +
               std::to_string(host.StreamFlags(index)),
           &problems);
  }
  // Last, so that it takes in what all four commands caused.
  AddHostProblems(host, &problems);
  return problems;
}

// Translates the case into a RawFrame and runs it on a host of its own. Pixels are filled in even
// when something went wrong, so look at problems before using them.
CaseRender RenderCase(RawEntry entry, const crosscheck::FrameCase& frame) {
  CaseRender result;
  RawFrame raw;
  // The enumerator's numeric value is taken as the bits per channel, from which Render computes
  // the pixel size.
  raw.bits = static_cast<int>(frame.depth);
  raw.classic = frame.command == crosscheck::RenderCommand::CLASSIC;
  raw.width = frame.width;
  raw.height = frame.height;
  raw.row_padding = frame.row_padding;
  raw.bottom_up = frame.order == crosscheck::RowOrder::BOTTOM_UP;
  raw.downsample_num = frame.downsample.num;
  raw.downsample_den = frame.downsample.den;
  raw.amount = frame.amount;
  raw.smoothness = frame.smoothness;
  raw.repeat = frame.repeat;
  raw.bias = frame.bias;
  raw.legacy = frame.legacy ? 1 : 0;
  // Render expects these rows packed without padding, row 0 first, whatever row order the case
  // asks for.
  raw.input = crosscheck::InputPixels(frame);

  RawHost host(entry);
  Expect(host.GlobalSetup() == ERR_NONE, "global setup failed", &result.problems);
  // Has to precede Render, which takes the parameter count and the classic command's value records
  // from the registered parameters.
  Expect(host.ParamsSetup() == ERR_NONE, "parameter setup failed", &result.problems);
  const std::int32_t err = host.Render(raw, &result.pixels);
  Expect(err == ERR_NONE, "render answered " + std::to_string(err), &result.problems);
  AddHostProblems(host, &result.problems);
  return result;
}

}  // namespace tavik::rawhost
