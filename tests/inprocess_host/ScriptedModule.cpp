/*
 * Answers host commands with whatever function a test has installed. The fixture keeps the script
 * in one file-wide slot; when the host sends a command, the entry point packs its arguments into a
 * Call and returns the script's result as the module's own. That slot is shared by every fixture
 * object, so one script is active at a time and it must be set before the command is sent.
 */
#include "ScriptedModule.h"

#include <cstring>
#include <utility>

namespace tavik::inprocess::testing {

namespace {
Script g_script;
}  // namespace

PF_Err ScriptedEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                     PF_LayerDef* output, void* extra) {
  // Commands sent while no script is set succeed and change nothing.
  if (!g_script) return PF_Err_NONE;
  return g_script(Call{cmd, in_data, out_data, params, output, extra});
}

ScriptedHostTest::ScriptedHostTest() = default;
// Also clears a script left behind when a fatal assertion ends SetUpTestParams early.
ScriptedHostTest::~ScriptedHostTest() { g_script = nullptr; }

void ScriptedHostTest::SetScript(Script script) { g_script = std::move(script); }

PF_Err ScriptedHostTest::Run(Script script, const FrameSetup* frame) {
  SetScript(std::move(script));
  const PF_Err err = host_.Send(SCRIPT_CMD, frame);
  // Scripts often capture the caller's locals by reference, so none may stay installed after this
  // returns.
  SetScript(nullptr);
  return err;
}

void ScriptedHostTest::SetUpTestParams() {
  SetScript(AddTestParams);
  ASSERT_EQ(host_.ParamsSetup(), PF_Err_NONE);
  SetScript(nullptr);
}

PF_Err AddTestParams(const Call& call) {
  PF_InData& in = *call.in;
  auto add = [&in](PF_ParamDef def, const char* name) {
    in.utils->ansi.strcpy(def.name, name);
    return in.inter.add_param(in.effect_ref, -1, &def);
  };
  PF_ParamDef def{};
  def.param_type = PF_Param_FLOAT_SLIDER;
  // In each parameter value and dephault differ (here 9 and 5), so a test can tell which one the
  // host used.
  def.u.fs_d.value = 9.0;
  def.u.fs_d.dephault = 5.0f;
  if (PF_Err err = add(def, "Amount")) return err;

  def = PF_ParamDef{};
  def.param_type = PF_Param_FIX_SLIDER;
  def.u.fd.value = 1 << 16;
  def.u.fd.dephault = 100 << 16;
  if (PF_Err err = add(def, "Smooth")) return err;

  def = PF_ParamDef{};
  def.param_type = PF_Param_SLIDER;
  def.u.sd.value = 7;
  def.u.sd.dephault = 2;
  if (PF_Err err = add(def, "Repeat")) return err;

  def = PF_ParamDef{};
  def.param_type = PF_Param_POPUP;
  def.u.pd.value = 2;
  def.u.pd.dephault = 1;
  def.u.pd.num_choices = 2;
  def.u.pd.u.namesptr = "A|B";
  if (PF_Err err = add(def, "Bias")) return err;

  def = PF_ParamDef{};
  def.param_type = PF_Param_CHECKBOX;
  def.flags = PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS;
  def.u.bd.value = 1;
  def.u.bd.dephault = 0;
  def.u.bd.u.nameptr = "Old";
  if (PF_Err err = add(def, "Old")) return err;

  // Five added here plus the input layer, which is parameter 0.
  call.out->num_params = 6;
  return PF_Err_NONE;
}

}  // namespace tavik::inprocess::testing
