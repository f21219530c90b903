#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "TavikHostApi.h"
#include "host/EntryPoint.h"
#include "host/ParamVisibility.h"
#include "inprocess_host/InProcessHost.h"
#include "pipeline/ParamIndices.h"

namespace tavik {
namespace {

using inprocess::FaultPlan;
using inprocess::Holding;
using inprocess::InProcessHost;

// Suite names as the ledger records them: the name, then "v" and a version. That number can differ
// from the one in the SDK constant's name, as with STREAM, which is v7 here and
// kAEGPStreamSuiteVersion2 below.
const std::string PF_INTERFACE = "AEGP PF Interface Suite v1";
const std::string EFFECT = "AEGP Effect Suite v3";
const std::string STREAM = "AEGP Stream Suite v7";
const std::string DYNAMIC_STREAM = "AEGP Dynamic Stream Suite v3";

const std::string GET_EFFECT = "AEGP_GetNewEffectForEffect";
const std::string DISPOSE_EFFECT = "AEGP_DisposeEffect";
const std::string GET_STREAM = "AEGP_GetNewEffectStreamByIndex";
const std::string DISPOSE_STREAM = "AEGP_DisposeStream";
const std::string GET_FLAGS = "AEGP_GetDynamicStreamFlags";
const std::string SET_FLAG = "AEGP_SetDynamicStreamFlag";

// Keeps just the suite function calls, in order, so that acquiring and releasing suites does not
// clutter the expected lists. Searching backwards from position 0 can match only at the start,
// which makes the rfind a prefix test.
std::vector<std::string> AegpCalls(InProcessHost& host) {
  std::vector<std::string> names;
  for (const std::string& name : host.HostLedger().CallNames()) {
    if (name.rfind("AEGP_", 0) == 0) names.push_back(name);
  }
  return names;
}

std::vector<std::string> AcquiredSuites(InProcessHost& host) {
  return host.HostLedger().ArgumentsOf("AcquireSuite");
}

// An instance with its parameters added, and the call log cleared.
class UpdateParamsUI : public ::testing::Test {
 protected:
  UpdateParamsUI() : host_(entryPointFunc) {
    // EXPECT rather than ASSERT, since a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_EQ(host_.ParamsSetup(), PF_Err_NONE);
    host_.HostLedger().ClearCalls();
  }

  InProcessHost host_;
};

TEST_F(UpdateParamsUI, HidesBlurSmoothnessOnlyAndEveryTime) {
  // The second round starts with the parameter already hidden and must still make the full
  // sequence of calls.
  for (int update = 1; update <= 2; ++update) {
    SCOPED_TRACE("update " + std::to_string(update));
    host_.HostLedger().ClearCalls();
    ASSERT_EQ(host_.UpdateParamsUI(), PF_Err_NONE);

    // The stream is disposed before the effect it was obtained from, in reverse order of
    // acquisition.
    EXPECT_EQ(AegpCalls(host_),
              (std::vector<std::string>{GET_EFFECT, GET_STREAM, GET_FLAGS, SET_FLAG, DISPOSE_STREAM,
                                        DISPOSE_EFFECT}));
    EXPECT_EQ(host_.HostLedger().CallsNamed(GET_EFFECT).at(0).Arguments(), "plugin=0");
    // Index 2 is "Blur Smoothness": the input layer is 0 and "Blur Amount" is 1.
    EXPECT_EQ(host_.HostLedger().CallsNamed(GET_STREAM).at(0).Arguments(), "plugin=0 index=2");
    // The change must not be undoable, since the user did not make it.
    EXPECT_EQ(host_.HostLedger().CallsNamed(SET_FLAG).at(0).Arguments(), "flag=2 undoable=0 set=1");
    // Starts at the input layer and visits all parameters, so a flag set on the wrong one is
    // caught as well.
    for (PF_ParamIndex index = BLUR_INPUT; index < BLUR_NUM_PARAMS; ++index) {
      EXPECT_EQ(host_.Aegp().Flags(index),
                index == BLUR_SMOOTHNESS ? AEGP_DynStreamFlags{AEGP_DynStreamFlag_HIDDEN} : 0u)
          << "parameter " << index;
    }
    EXPECT_TRUE(host_.HostLedger().Clean()) << host_.HostLedger().Report();
  }
}

TEST_F(UpdateParamsUI, NoBasicSuiteAnswers512WithoutCallingTheHost) {
  // Set after the fixture's ParamsSetup, so only the update sees the missing suite pointer.
  host_.SetInDataEdit([](PF_InData& in_data) { in_data.pica_basicP = nullptr; });
  EXPECT_EQ(host_.UpdateParamsUI(), PF_Err_INTERNAL_STRUCT_DAMAGED);
  // The log was cleared in the fixture, so an empty list means the update reached no host function
  // at all.
  EXPECT_TRUE(host_.HostLedger().Calls().empty());
}

// One fault and its full expected outcome. The expected calls include the failing one, because the
// ledger logs a call whether or not it succeeds.
struct UIFailure {
  const char* name;
  std::function<void(FaultPlan&)> arrange;
  PF_Err answer;
  std::vector<std::string> aegp_calls;
  std::vector<std::string> acquired;  // AcquireSuite subjects, in order
  std::size_t effects_left;           // references the host still counts as held afterwards
  std::size_t streams_left;
};

void PrintTo(const UIFailure& failure, std::ostream* out) { *out << failure.name; }

// The base fixture already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class UpdateParamsUIFailure : public UpdateParamsUI,
                              public ::testing::WithParamInterface<UIFailure> {};

// Whatever fails, every reference the module obtained is disposed and every suite released,
// except what the host itself refused to take back.
TEST_P(UpdateParamsUIFailure, AnswersAndCleansUp) {
  const UIFailure& failure = GetParam();
  // Parameter setup has already run in the fixture, so the fault can only strike the update.
  failure.arrange(host_.Faults());

  EXPECT_EQ(host_.UpdateParamsUI(), failure.answer);
  EXPECT_EQ(AegpCalls(host_), failure.aegp_calls);
  EXPECT_EQ(AcquiredSuites(host_), failure.acquired);
  // A reference counts as held until the host takes it back, so a disposal that fails leaves 1
  // here although the module did call it.
  EXPECT_EQ(host_.HostLedger().HeldOf(Holding::EFFECT_REF), failure.effects_left);
  EXPECT_EQ(host_.HostLedger().HeldOf(Holding::STREAM_REF), failure.streams_left);
  EXPECT_EQ(host_.HostLedger().HeldOf(Holding::SUITE), 0u) << host_.HostLedger().Report();
  // Some rows end with a reference still held, so the counts above are matched to the row and only
  // misuse of the host is ruled out for all of them.
  EXPECT_TRUE(host_.HostLedger().Violations().empty()) << host_.HostLedger().Report();
}

// The order of first use: the effect suite comes last because it is needed only to dispose the
// reference. This must stay below the name constants, as objects in one source file are
// initialized from top to bottom.
const std::vector<std::string> ALL_SUITES = {PF_INTERFACE, STREAM, DYNAMIC_STREAM, EFFECT};

// Three kinds of answer appear in the rows. Codes from obtaining or disposing the effect come back
// as they are (6 and 11). Codes from the stream and flag steps (7 to 10) are dropped, and the
// command answers PF_Err_NONE. A suite that cannot be acquired gives 512, even when a second
// request for it succeeds during cleanup.
INSTANTIATE_TEST_SUITE_P(
    UpdateParamsUI, UpdateParamsUIFailure,
    ::testing::Values(
        // The host's answers.
        UIFailure{"EffectRefused",
                  [](FaultPlan& f) { f.Fail(GET_EFFECT, 6); },
                  6,
                  {GET_EFFECT},
                  {PF_INTERFACE},
                  0,
                  0},
        UIFailure{"NoEffectReference",
                  [](FaultPlan& f) { f.NullResult(GET_EFFECT); },
                  PF_Err_NONE,
                  {GET_EFFECT},
                  {PF_INTERFACE},
                  0,
                  0},
        UIFailure{"StreamRefused",
                  [](FaultPlan& f) { f.Fail(GET_STREAM, 7); },
                  PF_Err_NONE,
                  {GET_EFFECT, GET_STREAM, DISPOSE_EFFECT},
                  {PF_INTERFACE, STREAM, EFFECT},
                  0,
                  0},
        UIFailure{"NoStreamReference",
                  [](FaultPlan& f) { f.NullResult(GET_STREAM); },
                  PF_Err_NONE,
                  {GET_EFFECT, GET_STREAM, DISPOSE_EFFECT},
                  {PF_INTERFACE, STREAM, EFFECT},
                  0,
                  0},
        UIFailure{"FlagsUnreadable",
                  [](FaultPlan& f) { f.Fail(GET_FLAGS, 8); },
                  PF_Err_NONE,
                  {GET_EFFECT, GET_STREAM, GET_FLAGS, DISPOSE_STREAM, DISPOSE_EFFECT},
                  ALL_SUITES,
                  0,
                  0},
        UIFailure{"FlagNotSet",
                  [](FaultPlan& f) { f.Fail(SET_FLAG, 9); },
                  PF_Err_NONE,
                  {GET_EFFECT, GET_STREAM, GET_FLAGS, SET_FLAG, DISPOSE_STREAM, DISPOSE_EFFECT},
                  ALL_SUITES,
                  0,
                  0},
        UIFailure{"StreamDisposalFails",
                  [](FaultPlan& f) { f.Fail(DISPOSE_STREAM, 10); },
                  PF_Err_NONE,
                  {GET_EFFECT, GET_STREAM, GET_FLAGS, SET_FLAG, DISPOSE_STREAM, DISPOSE_EFFECT},
                  ALL_SUITES,
                  0,
                  1},
        UIFailure{"EffectDisposalFails",
                  [](FaultPlan& f) { f.Fail(DISPOSE_EFFECT, 11); },
                  11,
                  {GET_EFFECT, GET_STREAM, GET_FLAGS, SET_FLAG, DISPOSE_STREAM, DISPOSE_EFFECT},
                  ALL_SUITES,
                  1,
                  0},
        // Suites that cannot be obtained part-way: 512, and what was obtained is still disposed.
        UIFailure{"PFInterfaceSuiteRefused",
                  [](FaultPlan& f) {
                    // The first suite needed, so no AEGP function is called and there is nothing
                    // to dispose.
                    f.RefuseSuite(kAEGPPFInterfaceSuite, kAEGPPFInterfaceSuiteVersion1);
                  },
                  PF_Err_INTERNAL_STRUCT_DAMAGED,
                  {},
                  {PF_INTERFACE},
                  0,
                  0},
        UIFailure{"StreamSuiteRefused",
                  [](FaultPlan& f) { f.RefuseSuite(kAEGPStreamSuite, kAEGPStreamSuiteVersion2); },
                  PF_Err_INTERNAL_STRUCT_DAMAGED,
                  {GET_EFFECT, DISPOSE_EFFECT},
                  {PF_INTERFACE, STREAM, EFFECT},
                  0,
                  0},
        UIFailure{"DynamicStreamSuiteRefused",
                  [](FaultPlan& f) {
                    // Both references are already held at this point, so both disposals must
                    // follow although no flag was read or set.
                    f.RefuseSuite(kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion3);
                  },
                  PF_Err_INTERNAL_STRUCT_DAMAGED,
                  {GET_EFFECT, GET_STREAM, DISPOSE_STREAM, DISPOSE_EFFECT},
                  ALL_SUITES,
                  0,
                  0},
        UIFailure{"DynamicStreamSuiteNull",
                  [](FaultPlan& f) {
                    // A null table has to be noticed before a function is called through it; the
                    // expected calls are the same as for a refused suite.
                    f.NullSuite(kAEGPDynamicStreamSuite, kAEGPDynamicStreamSuiteVersion3);
                  },
                  PF_Err_INTERNAL_STRUCT_DAMAGED,
                  {GET_EFFECT, GET_STREAM, DISPOSE_STREAM, DISPOSE_EFFECT},
                  ALL_SUITES,
                  0,
                  0},
        // Without the suite that disposes it, the effect reference cannot be given back; the
        // suite is asked for a second time on the way out, in vain.
        UIFailure{"EffectSuiteRefused",
                  [](FaultPlan& f) { f.RefuseSuite(kAEGPEffectSuite, kAEGPEffectSuiteVersion3); },
                  PF_Err_INTERNAL_STRUCT_DAMAGED,
                  {GET_EFFECT, GET_STREAM, GET_FLAGS, SET_FLAG, DISPOSE_STREAM},
                  {PF_INTERFACE, STREAM, DYNAMIC_STREAM, EFFECT, EFFECT},
                  1,
                  0},
        // Refused once, granted on the second request: the reference still goes back.
        UIFailure{"EffectSuiteRefusedOnce",
                  [](FaultPlan& f) { f.Fail("AcquireSuite", 6, 1, EFFECT); },
                  PF_Err_INTERNAL_STRUCT_DAMAGED,
                  {GET_EFFECT, GET_STREAM, GET_FLAGS, SET_FLAG, DISPOSE_STREAM, DISPOSE_EFFECT},
                  {PF_INTERFACE, STREAM, DYNAMIC_STREAM, EFFECT, EFFECT},
                  0,
                  0}),
    [](const ::testing::TestParamInfo<UIFailure>& param_info) { return param_info.param.name; });

// SetParamHidden's own answer is dropped by the command, so a stand-in entry point calls it
// directly while the host serves a command, and forwards parameter setup to the module.
PF_Err set_param_hidden_result = PF_Err_NONE;
// The entry point has a fixed signature, so the test passes its argument in, and gets the result
// back, through these two variables.
bool set_param_hidden_hide = true;

// Serves the update command in place of the module.
PF_Err CallSetParamHidden(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                          PF_ParamDef* params[], PF_LayerDef* output, void* extra) {
  if (cmd != PF_Cmd_UPDATE_PARAMS_UI) {
    return entryPointFunc(cmd, in_data, out_data, params, output, extra);
  }
  // A plain entry point receives no host object, so it looks up the one now serving the command.
  inprocess::AegpObjects& aegp = InProcessHost::Current()->Aegp();
  // The reference is created and disposed here, on either side of the call, so SetParamHidden only
  // borrows it and must not dispose it.
  const AEGP_EffectRefH effect = aegp.NewEffect();
  set_param_hidden_result =
      SetParamHidden(in_data, 0, BLUR_SMOOTHNESS, set_param_hidden_hide, effect);
  aegp.DisposeEffect(effect);
  // Success is answered whatever SetParamHidden returned; the test reads the stored result
  // instead.
  return PF_Err_NONE;
}

// One direct call: the wanted visibility, the fault to arrange, and the result and flags expected
// afterwards.
struct HiddenCase {
  const char* name;
  bool hide;
  std::function<void(FaultPlan&)> arrange;
  PF_Err result;
  AEGP_DynStreamFlags flags_after;  // of "Blur Smoothness", which starts with HIDDEN | 0x10
};

void PrintTo(const HiddenCase& c, std::ostream* out) { *out << c.name; }

class SetParamHiddenResult : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(SetParamHiddenResult, AnswersTheFirstError) {
  const HiddenCase& c = GetParam();
  InProcessHost host(CallSetParamHidden);
  ASSERT_EQ(host.ParamsSetup(), PF_Err_NONE);
  // The extra bit 0x10 shows whether the call changes the hidden bit alone or overwrites the other
  // flags. Set after ParamsSetup, when the parameter exists.
  host.Aegp().SetFlags(BLUR_SMOOTHNESS, AEGP_DynStreamFlag_HIDDEN | 0x10);
  c.arrange(host.Faults());
  set_param_hidden_hide = c.hide;
  // No row expects -1, so a stale result or a call that never happened cannot pass for a real
  // answer.
  set_param_hidden_result = -1;

  ASSERT_EQ(host.UpdateParamsUI(), PF_Err_NONE);
  EXPECT_EQ(set_param_hidden_result, c.result);
  EXPECT_EQ(host.Aegp().Flags(BLUR_SMOOTHNESS), c.flags_after);
  EXPECT_TRUE(host.HostLedger().Violations().empty()) << host.HostLedger().Report();
}

// Showing turns HIDDEN | 0x10 into 0x10. When only the disposal fails, the flag has already
// changed, so the result is 10 but the flags are still 0x10. When reading the stream or setting
// the flag fails, the starting flags remain.
INSTANTIATE_TEST_SUITE_P(
    SetParamHidden, SetParamHiddenResult,
    ::testing::Values(
        HiddenCase{"Hides", true, [](FaultPlan&) {}, PF_Err_NONE, AEGP_DynStreamFlag_HIDDEN | 0x10},
        HiddenCase{"Shows", false, [](FaultPlan&) {}, PF_Err_NONE, 0x10},
        HiddenCase{"StreamDisposalFails", false, [](FaultPlan& f) { f.Fail(DISPOSE_STREAM, 10); },
                   10, 0x10},
        HiddenCase{"FlagErrorWinsOverDisposalError", false,
                   [](FaultPlan& f) {
                     // Both faults are armed: setting the flag fails with 9, then the disposal
                     // that still follows fails with 10. The result must be 9, so the later error
                     // may not overwrite the earlier one.
                     f.Fail(SET_FLAG, 9);
                     f.Fail(DISPOSE_STREAM, 10);
                   },
                   9, AEGP_DynStreamFlag_HIDDEN | 0x10},
        HiddenCase{"StreamRefused", false, [](FaultPlan& f) { f.Fail(GET_STREAM, 7); }, 7,
                   AEGP_DynStreamFlag_HIDDEN | 0x10}),
    [](const ::testing::TestParamInfo<HiddenCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace tavik
