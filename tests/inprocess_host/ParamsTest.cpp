// Parameter definitions and values: new and old-project instances, setters, values over time, and
// what the module sees through checkout_param and the classic render's parameter array.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScriptedModule.h"

namespace tavik::inprocess::testing {
namespace {

// Checks which parameter values a module sees, by running scripts that copy them out through the
// two routes a module has: checkout_param and the array of the classic render. The tests change
// the origin, the values or the time on the host's side and compare those copies. Other tests run
// the parameter set-up itself, with strings, wrong indices and injected failures. The copies from
// checkout_param start at parameter 1, while those from the array start at the input layer,
// parameter 0.
class ParamsTest : public ScriptedHostTest {
 protected:
  // The parameters as the module sees them through checkout_param at `time`.
  std::vector<PF_ParamDef> CheckedOut(A_long time = 0) {
    std::vector<PF_ParamDef> seen;
    Run([&](const Call& call) {
      for (PF_ParamIndex i = 1; i <= 5; ++i) {
        PF_ParamDef def{};
        const PF_Err err = call.in->inter.checkout_param(call.in->effect_ref, i, time, 1, 30, &def);
        EXPECT_EQ(err, PF_Err_NONE);
        // Copied while still checked out; the check-in that follows keeps the ledger clean for
        // tests that look at it.
        seen.push_back(def);
        call.in->inter.checkin_param(call.in->effect_ref, &def);
      }
      return PF_Err_NONE;
    });
    return seen;
  }

  // The parameters as the module sees them in the classic render's array.
  std::vector<PF_ParamDef> RenderArray(const FrameSetup& frame) {
    std::vector<PF_ParamDef> seen;
    SetScript([&](const Call& call) {
      // Includes index 0, so element i is parameter i here, one place later than in the result of
      // CheckedOut.
      for (int i = 0; i <= 5; ++i) seen.push_back(*call.params[i]);
      return PF_Err_NONE;
    });
    EXPECT_EQ(host_.Render(frame), PF_Err_NONE);
    return seen;
  }
};

struct OriginCase {
  const char* name;
  InstanceOrigin origin;
  // The value expected for the checkbox, the one parameter whose start depends on the origin.
  A_long checkbox;
};

void PrintTo(const OriginCase& c, std::ostream* os) { *os << c.name; }

class ParamOrigins : public ParamsTest, public ::testing::WithParamInterface<OriginCase> {};

// Only the checkbox carries PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS: an old project gives it the
// definition's value (1), a new instance its default (0); every other parameter starts at its
// default either way, though each definition's value differs from its default.
TEST_P(ParamOrigins, ValuesFollowTheOriginRule) {
  // Set before the parameters are added, so that their starting values already follow this origin.
  host_.SetInstanceOrigin(GetParam().origin);
  SetUpTestParams();
  const std::vector<PF_ParamDef> array = RenderArray(FrameSetup{});
  // Leaving out the array's first element, the input layer, lines both lists up, so one set of
  // checks serves both routes.
  for (const std::vector<PF_ParamDef>& seen :
       {CheckedOut(), std::vector<PF_ParamDef>(array.begin() + 1, array.end())}) {
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].u.fs_d.value, 5.0);
    // A fixed-point value with 16 fraction bits: 100 << 16 stands for 100.0.
    EXPECT_EQ(seen[1].u.fd.value, 100 << 16);
    EXPECT_EQ(seen[2].u.sd.value, 2);
    EXPECT_EQ(seen[3].u.pd.value, 1);
    EXPECT_EQ(seen[4].u.bd.value, GetParam().checkbox);
    EXPECT_STREQ(seen[4].name, "Old");
    EXPECT_EQ(seen[4].param_type, PF_Param_CHECKBOX);
  }
  EXPECT_TRUE(host_.HostLedger().Clean()) << host_.HostLedger().Report();
}

INSTANTIATE_TEST_SUITE_P(Origins, ParamOrigins,
                         ::testing::Values(OriginCase{"new", InstanceOrigin::NEW, 0},
                                           OriginCase{"old_project", InstanceOrigin::OLD_PROJECT,
                                                      1}),
                         [](const auto& origin) { return std::string(origin.param.name); });

TEST_F(ParamsTest, SwitchingOriginResetsValues) {
  SetUpTestParams();
  // Moves the slider away from its default of 2, so that the check below can tell a reset from a
  // value that was never changed.
  host_.Params().SetSlider(3, 9);
  host_.SetInstanceOrigin(InstanceOrigin::OLD_PROJECT);
  EXPECT_EQ(CheckedOut()[4].u.bd.value, 1);
  EXPECT_EQ(CheckedOut()[2].u.sd.value, 2);
}

TEST_F(ParamsTest, SettersReachTheModule) {
  SetUpTestParams();
  ParamStore& params = host_.Params();
  params.SetFloat(1, 2.5);
  // The high part 0x25 is 37 and the low 0x8000 is half of 0x10000.
  params.SetFixed(2, 0x258000);  // 37.5
  params.SetSlider(3, 10);
  params.SetPopup(4, 2);
  params.SetCheckbox(5, 1);
  const std::vector<PF_ParamDef> seen = CheckedOut();
  EXPECT_EQ(seen[0].u.fs_d.value, 2.5);
  EXPECT_EQ(seen[1].u.fd.value, 0x258000);
  EXPECT_EQ(seen[2].u.sd.value, 10);
  EXPECT_EQ(seen[3].u.pd.value, 2);
  EXPECT_EQ(seen[4].u.bd.value, 1);
  // The definitions keep what the module added.
  EXPECT_EQ(params.Definition(3).u.sd.value, 7);

  // Parameter 1 is a float slider, so the integer setter refuses it; index 6 below is past the
  // last parameter and gives a different exception.
  EXPECT_THROW(params.SetSlider(1, 3), std::logic_error);
  EXPECT_THROW(params.SetFloat(6, 1.0), std::out_of_range);
}

TEST_F(ParamsTest, ValueFollowsTimeAndTheCallRecordsIt) {
  SetUpTestParams();
  host_.Params().SetValueAtTime(1, [](PF_ParamDef& param, const ParamTime& at) {
    // The cast keeps the division from truncating. At time 60 and scale 30 the value is 1 + 60 /
    // 30 = 3.
    param.u.fs_d.value = 1.0 + at.time / static_cast<double>(at.time_scale);
  });
  host_.HostLedger().ClearCalls();
  EXPECT_EQ(CheckedOut(0)[0].u.fs_d.value, 1.0);
  EXPECT_EQ(CheckedOut(60)[0].u.fs_d.value, 3.0);
  const std::vector<HostCall> calls = host_.HostLedger().CallsNamed("checkout_param");
  // Each CheckedOut call checks out five parameters, so entries 0 to 4 belong to time 0 and entry
  // 5 is parameter 1 at time 60.
  EXPECT_EQ(calls[5].args, "index=1 time=60 step=1 scale=30");

  // The classic render reads the values at the frame's time.
  FrameSetup frame;
  // Time 30 at scale 30 is one second, which gives 1 + 1 = 2.
  frame.time = {30, 1, 30};
  EXPECT_EQ(RenderArray(frame)[1].u.fs_d.value, 2.0);
}

TEST_F(ParamsTest, DefinitionsAreCopiedWithTheirStrings) {
  char choices[] = "Up|Down";
  SetScript([&](const Call& call) {
    PF_ParamDef def{};
    def.param_type = PF_Param_POPUP;
    def.u.pd.num_choices = 2;
    def.u.pd.dephault = 2;
    def.u.pd.u.namesptr = choices;
    std::memset(def.name, 'x', sizeof def.name);  // not terminated
    // Index -1 appends the parameter after those already there.
    return call.in->inter.add_param(call.in->effect_ref, -1, &def);
  });
  ASSERT_EQ(host_.ParamsSetup(), PF_Err_NONE);
  // Overwrites the module's own buffer once set-up is over. The host must still show the old
  // choices, which it can only do from a copy of the text.
  std::strcpy(choices, "Gone");
  EXPECT_STREQ(host_.Params().Definition(1).u.pd.u.namesptr, "Up|Down");
  // The name was filled to its last byte, so the host has to give up one character for the
  // terminator.
  EXPECT_EQ(std::strlen(host_.Params().Definition(1).name), sizeof(PF_ParamDef::name) - 1);
  // The input layer counts as a parameter, so one added popup makes two.
  EXPECT_EQ(host_.Params().Count(), 2);
  // out_data's num_params (0 here) must match what was added.
  EXPECT_EQ(host_.HostLedger().Violations().size(), 1u) << host_.HostLedger().Report();
}

TEST_F(ParamsTest, AddParamRejectsOtherIndicesAndOtherCommands) {
  PF_Err wrong_index = -1;
  SetScript([&](const Call& call) {
    PF_ParamDef def{};
    def.param_type = PF_Param_SLIDER;
    // Only the input layer exists at this point, so the next free index is 1. Asking for 2 would
    // leave a gap and is refused, while the same definition at 1 is accepted.
    wrong_index = call.in->inter.add_param(call.in->effect_ref, 2, &def);
    const PF_Err appended = call.in->inter.add_param(call.in->effect_ref, 1, &def);
    // Matches the layer plus one added slider. Without it the count mismatch would be a further
    // violation and upset the total of two below.
    call.out->num_params = 2;
    return appended;
  });
  ASSERT_EQ(host_.ParamsSetup(), PF_Err_NONE);
  EXPECT_EQ(wrong_index, PF_Err_BAD_CALLBACK_PARAM);
  EXPECT_EQ(host_.Params().Count(), 2);

  // The index is valid this time, so the refusal can only come from the command: parameters may be
  // added during set-up alone.
  const PF_Err outside = Run([](const Call& call) {
    PF_ParamDef def{};
    return call.in->inter.add_param(call.in->effect_ref, -1, &def);
  });
  EXPECT_EQ(outside, PF_Err_BAD_CALLBACK_PARAM);
  ASSERT_EQ(host_.HostLedger().Violations().size(), 2u) << host_.HostLedger().Report();
  EXPECT_NE(host_.HostLedger().Violations()[1].find("PF_Cmd_PARAMS_SETUP"), std::string::npos);
}

TEST_F(ParamsTest, FailedAddLeavesEarlierParametersAdded) {
  // The third add_param call fails. The two before it stay, and with the input layer the count is
  // 3. The failed call is logged as well, and the script stops there, so three calls are recorded.
  host_.Faults().Fail("add_param", PF_Err_OUT_OF_MEMORY, 3);
  SetScript(AddTestParams);
  EXPECT_EQ(host_.ParamsSetup(), PF_Err_OUT_OF_MEMORY);
  EXPECT_EQ(host_.Params().Count(), 3);
  EXPECT_EQ(host_.HostLedger().CountOf("add_param"), 3u);
}

TEST_F(ParamsTest, InputLayerIsParameterZero) {
  SetUpTestParams();
  HostWorld input(PixelDepth::BITS_32, 4, 2, 16);
  HostWorld output(PixelDepth::BITS_32, 4, 2);
  const FrameSetup frame = FrameOf(&input, &output);
  // Kept outside the script so that its fields can be compared after the command has ended.
  PF_ParamDef layer{};
  Run(
      [&](const Call& call) {
        call.in->inter.checkout_param(call.in->effect_ref, 0, 0, 1, 30, &layer);
        return call.in->inter.checkin_param(call.in->effect_ref, &layer);
      },
      &frame);
  EXPECT_EQ(layer.param_type, PF_Param_LAYER);
  // The same address as the input world's pixels: the module gets the host's own buffer, not a
  // copy.
  EXPECT_EQ(layer.u.ld.data, input.Layer()->data);
  EXPECT_EQ(layer.u.ld.rowbytes, input.RowBytes());
  const PF_ParamDef array_layer = RenderArray(frame)[0];
  EXPECT_EQ(array_layer.param_type, PF_Param_LAYER);
  EXPECT_EQ(array_layer.u.ld.data, input.Layer()->data);
  EXPECT_EQ(array_layer.u.ld.width, 4);
  EXPECT_TRUE(host_.HostLedger().Clean()) << host_.HostLedger().Report();
}

}  // namespace
}  // namespace tavik::inprocess::testing
