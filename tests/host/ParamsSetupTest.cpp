/*
 * Checks what parameter setup hands to the host, and what a host then makes of it.
 * RecordingParamsHost keeps the raw definitions, which are compared member by member with expected
 * ones built here; the in-process host shows the values an instance ends up with. Further tests
 * make a chosen add_param call fail, and verify the string table that the popup and checkbox texts
 * come from.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordingParamsHost.h"
#include "TavikHostApi.h"
#include "host/EntryPoint.h"
#include "host/StringTable.h"
#include "inprocess_host/DifferingMembers.h"
#include "inprocess_host/InProcessHost.h"
#include "pipeline/ParamIndices.h"

namespace tavik {
namespace {

using testing::RecordingParamsHost;

// Zeroes the whole record first, so members that a definition leaves alone are expected to be
// zero, including the rest of the name field after the copied string. The persistent id is
// separate from the position: "Blur Amount" has id 5 but comes first.
PF_ParamDef Blank(PF_ParamType type, A_long persistent_id, const char* name) {
  PF_ParamDef def;
  std::memset(&def, 0, sizeof def);
  def.param_type = type;
  def.uu.id = persistent_id;
  std::strcpy(def.name, name);
  return def;
}

// The five definitions as projects store them; every field not set here must be zero.
std::vector<PF_ParamDef> ExpectedDefinitions() {
  PF_ParamDef amount = Blank(PF_Param_FLOAT_SLIDER, 5, "Blur Amount");
  amount.u.fs_d.value = 5.0;
  amount.u.fs_d.dephault = 5.0f;
  amount.u.fs_d.valid_min = 1.0f;
  amount.u.fs_d.valid_max = 1000.0f;
  amount.u.fs_d.slider_min = 1.0f;
  amount.u.fs_d.slider_max = 50.0f;
  amount.u.fs_d.precision = 2;
  amount.u.fs_d.curve_tolerance = 0.05f;

  PF_ParamDef smoothness = Blank(PF_Param_FIX_SLIDER, 6, "Blur Smoothness");
  // Fixed-point 16.16: 0x640000 is 100 * 65536, so 100 percent, and 0x10000 is 1 percent.
  smoothness.u.fd.value = 0x640000;
  smoothness.u.fd.dephault = 0x640000;
  smoothness.u.fd.valid_min = 0x10000;
  smoothness.u.fd.valid_max = 0x640000;
  smoothness.u.fd.slider_min = 0x10000;
  smoothness.u.fd.slider_max = 0x640000;
  smoothness.u.fd.precision = 1;
  smoothness.u.fd.display_flags = PF_ValueDisplayFlag_PERCENT;

  PF_ParamDef repeat = Blank(PF_Param_SLIDER, 3, "Number of Repeat");
  repeat.u.sd.value = 2;
  repeat.u.sd.dephault = 2;
  repeat.u.sd.valid_min = 1;
  repeat.u.sd.valid_max = 10;
  repeat.u.sd.slider_min = 1;
  repeat.u.sd.slider_max = 10;

  PF_ParamDef bias = Blank(PF_Param_POPUP, 4, "Bias Direction");
  bias.u.pd.value = 1;
  bias.u.pd.num_choices = 2;
  bias.u.pd.dephault = 1;
  // The expected pointer is the one GetTableString returns, since the recording host keeps
  // pointers as the module passed them.
  bias.u.pd.u.namesptr = GetTableString(STR_BIAS_CHOICES);

  PF_ParamDef legacy = Blank(PF_Param_CHECKBOX, 7, "Legacy");
  legacy.flags = PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS;
  legacy.u.bd.value = 1;
  legacy.u.bd.dephault = 0;
  legacy.u.bd.u.nameptr = GetTableString(STR_LEGACY);

  return {amount, smoothness, repeat, bias, legacy};
}

// A non-zero fill makes a stray store visible even when it writes zero, which a cleared record
// would hide.
PF_OutData PatternOutData() {
  PF_OutData out;
  std::memset(&out, 0x5A, sizeof out);
  return out;
}

TEST(ParamsSetup, AddsTheFiveDefinitionsInIndexOrder) {
  RecordingParamsHost host;
  PF_OutData out = PatternOutData();
  ASSERT_EQ(entryPointFunc(PF_Cmd_PARAMS_SETUP, host.InData(), &out, nullptr, nullptr, nullptr),
            PF_Err_NONE);

  // Five added parameters plus the input layer, which the host supplies at index 0 and the module
  // does not add.
  EXPECT_EQ(out.num_params, 6);
  EXPECT_EQ(RecordingParamsHost::strcpy_calls, 5) << "names go through the host's strcpy";
  const std::vector<PF_ParamDef> expected = ExpectedDefinitions();
  // Must stop the test on a mismatch, because the loop indexes both lists by the size of the
  // expected one.
  ASSERT_EQ(host.AddedParams().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const RecordingParamsHost::Added& added = host.AddedParams()[i];
    // The list is 0-based but parameter indices start at 1 after the input layer, hence i + 1.
    SCOPED_TRACE("parameter " + std::to_string(i + 1) + " \"" + expected[i].name + "\"");
    EXPECT_EQ(added.index, -1) << "appended at the end";
    EXPECT_EQ(added.effect_ref, host.InData()->effect_ref);
    EXPECT_EQ(added.def.param_type, expected[i].param_type);
    EXPECT_EQ(added.def.uu.id, expected[i].uu.id);
    EXPECT_STREQ(added.def.name, expected[i].name);
    // Covers the members not named above; the separate checks before it give a clearer message for
    // the likeliest differences.
    EXPECT_EQ(inprocess::DifferingMembers(added.def, expected[i]), std::vector<std::string>{});
  }
}

TEST(ParamsSetup, ChoicesAndLabelReadFromTheStringTable) {
  RecordingParamsHost host;
  PF_OutData out = PatternOutData();
  ASSERT_EQ(entryPointFunc(PF_Cmd_PARAMS_SETUP, host.InData(), &out, nullptr, nullptr, nullptr),
            PF_Err_NONE);
  ASSERT_EQ(host.AddedParams().size(), 5u);
  // Positions in the added list are one below the parameter index: 3 is "Bias Direction" and 4 is
  // "Legacy".
  EXPECT_STREQ(host.AddedParams()[3].def.u.pd.u.namesptr, "Vertical|Horizontal");
  EXPECT_STREQ(host.AddedParams()[4].def.u.bd.u.nameptr, "Legacy");
}

// The checkbox's value and default differ on purpose: instances from projects saved before
// "Legacy" existed keep the old look, new instances get the current mode.
TEST(ParamsSetup, InstanceValuesFollowTheInstanceOrigin) {
  for (const inprocess::InstanceOrigin origin :
       {inprocess::InstanceOrigin::NEW, inprocess::InstanceOrigin::OLD_PROJECT}) {
    const bool old_project = origin == inprocess::InstanceOrigin::OLD_PROJECT;
    SCOPED_TRACE(old_project ? "old project" : "new instance");
    // A fresh host for each origin, with the origin set before ParamsSetup, so the second round
    // inherits no values from the first.
    inprocess::InProcessHost host(entryPointFunc);
    host.SetInstanceOrigin(origin);
    ASSERT_EQ(host.ParamsSetup(), PF_Err_NONE);
    ASSERT_EQ(host.NumParams(), BLUR_NUM_PARAMS);

    const inprocess::ParamTime at{};
    EXPECT_EQ(host.Params().ValueAt(BLUR_AMOUNT, at).u.fs_d.value, 5.0);
    EXPECT_EQ(host.Params().ValueAt(BLUR_SMOOTHNESS, at).u.fd.value, 100 * 0x10000);
    EXPECT_EQ(host.Params().ValueAt(BLUR_REPEAT, at).u.sd.value, 2);
    EXPECT_EQ(host.Params().ValueAt(BLUR_BIAS, at).u.pd.value, 1);
    // The definition carries value 1 and default 0; an old project takes the 1 and a new instance
    // the 0.
    EXPECT_EQ(host.Params().ValueAt(BLUR_LEGACY, at).u.bd.value, old_project ? 1 : 0);
    EXPECT_TRUE(host.HostLedger().Clean()) << host.HostLedger().Report();
  }
}

// One add_param call that fails, and the code it answers; calls before it succeed.
struct AddParamFailure {
  std::size_t failing_call;  // 0-based
  PF_Err code;
};

void PrintTo(const AddParamFailure& failure, std::ostream* os) {
  *os << "call " << failure.failing_call << " fails with " << failure.code;
}

class ParamsSetupFailure : public ::testing::TestWithParam<AddParamFailure> {};

TEST_P(ParamsSetupFailure, StopsAtTheFailingCallAndLeavesNumParams) {
  const AddParamFailure failure = GetParam();
  RecordingParamsHost host;
  host.answer = [&](std::size_t call) {
    // The host asks for this answer after recording the definition, so the refused definition is
    // in the list too.
    return call == failure.failing_call ? failure.code : PF_Err_NONE;
  };
  PF_OutData out = PatternOutData();
  const PF_OutData before = out;

  // An error returned by add_param reaches the caller unchanged, unlike a thrown one, which the
  // entry point turns into PF_Err_INTERNAL_STRUCT_DAMAGED.
  EXPECT_EQ(entryPointFunc(PF_Cmd_PARAMS_SETUP, host.InData(), &out, nullptr, nullptr, nullptr),
            failure.code);
  // With failing_call 2, calls 0, 1 and 2 are recorded, so the size is 3; a larger size means
  // setup went on after the error.
  EXPECT_EQ(host.AddedParams().size(), failure.failing_call + 1);
  EXPECT_EQ(inprocess::DifferingMembers(out, before), std::vector<std::string>{})
      << "PF_OutData must stay as it was";
}

// The first, a middle and the last of the five calls. Failing at the last shows that num_params is
// written only once all of them have succeeded.
INSTANTIATE_TEST_SUITE_P(AddParam, ParamsSetupFailure,
                         ::testing::Values(AddParamFailure{0, PF_Err_OUT_OF_MEMORY},
                                           AddParamFailure{2, PF_Err_OUT_OF_MEMORY},
                                           AddParamFailure{4, PF_Err_BAD_CALLBACK_PARAM}));

TEST(StringTable, HoldsEveryUserInterfaceString) {
  const std::vector<std::string> expected = {
      "",
      "Tavik Blur",
      "",  // the description: checked by its first line below
      "Radius",
      "Sigma",
      "Number of Repeat",
      "Bias Direction",
      "Vertical|Horizontal",
      "Blur Amount",
      "Blur Smoothness",
      "Legacy",
  };
  // Guards the indexing of expected below, and fails when a string id is added without extending
  // this list.
  ASSERT_EQ(expected.size(), static_cast<std::size_t>(STR_COUNT));
  for (A_u_long id = 0; id < STR_COUNT; ++id) {
    SCOPED_TRACE("string " + std::to_string(id));
    // Each row's id must equal its position, so that indexing by id and searching by id find the
    // same row.
    EXPECT_EQ(STRING_TABLE[id].id, id);
    // Both sides are character pointers, so this compares addresses: the lookup must return the
    // table's own text, not a copy.
    EXPECT_EQ(GetTableString(id), STRING_TABLE[id].text);
    if (id != STR_DESCRIPTION) {
      EXPECT_EQ(GetTableString(id), expected[id]);
    }
    const std::size_t length = std::strlen(STRING_TABLE[id].text);
    // Starts at the terminator and runs to the end of the fixed-size field, so leftover characters
    // after the string are caught.
    for (std::size_t i = length; i < sizeof STRING_TABLE[id].text; ++i) {
      ASSERT_EQ(STRING_TABLE[id].text[i], '\0') << "text field not zero after the string, at " << i;
    }
  }
  const std::string description = GetTableString(STR_DESCRIPTION);
  EXPECT_EQ(description.substr(0, description.find('\n')),
            "Blur the source while keeping the selected divisions.");
}

}  // namespace
}  // namespace tavik
