#include "host/CommandHandlers.h"
#include "host/OwnedHostRef.h"
#include "host/ParamVisibility.h"
#include "pipeline/ParamIndices.h"
#include "pipeline/SuiteScope.h"

namespace tavik {
namespace {

constexpr AEGP_PluginID NO_PLUGIN_ID = 0;

A_Err DisposeEffect(SuiteScope& suites, AEGP_EffectRefH effect) {
  return suites.Effects().AEGP_DisposeEffect(effect);
}

}  // namespace

PF_Err UpdateParamsUI(PF_InData* in_data, PF_OutData* /*out_data*/) {
  SuiteScope suites(in_data->pica_basicP);
  AEGP_EffectRefH obtained = nullptr;
  const A_Err err =
      suites.PFInterface().AEGP_GetNewEffectForEffect(NO_PLUGIN_ID, in_data->effect_ref, &obtained);
  if (err != PF_Err_NONE) {
    return err;
  }
  if (obtained == nullptr) {
    return PF_Err_NONE;
  }
  OwnedHostRef<AEGP_EffectRefH> effect(suites, DisposeEffect, obtained);

  // "Blur Smoothness" stays stored and rendered; it is only kept out of the user's sight. A
  // failure to hide it is not worth failing the command for.
  SetParamHidden(in_data, NO_PLUGIN_ID, BLUR_SMOOTHNESS, true, effect.Get());
  return effect.Dispose();
}

}  // namespace tavik
