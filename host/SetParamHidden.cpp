#include "host/OwnedHostRef.h"
#include "host/ParamVisibility.h"
#include "pipeline/SuiteScope.h"

namespace tavik {
namespace {

A_Err DisposeStream(SuiteScope& suites, AEGP_StreamRefH stream) {
  return suites.Streams().AEGP_DisposeStream(stream);
}

}  // namespace

PF_Err SetParamHidden(PF_InData* in_data, AEGP_PluginID plugin_id, PF_ParamIndex index, bool hide,
                      AEGP_EffectRefH effect) {
  SuiteScope suites(in_data->pica_basicP);
  OwnedHostRef<AEGP_StreamRefH> stream(suites, DisposeStream);

  PF_Err err =
      suites.Streams().AEGP_GetNewEffectStreamByIndex(plugin_id, effect, index, stream.Receive());
  // A host that answers success without a stream leaves nothing to hide, and a null reference
  // must not be handed back to it.
  if (err == PF_Err_NONE && stream.Get() != nullptr) {
    // Only a stream whose flags can be read gets one set; the value read is not needed.
    AEGP_DynStreamFlags flags = 0;
    err = suites.DynamicStreams().AEGP_GetDynamicStreamFlags(stream.Get(), &flags);
    if (err == PF_Err_NONE) {
      const A_Boolean undoable = false;
      err = suites.DynamicStreams().AEGP_SetDynamicStreamFlag(
          stream.Get(), AEGP_DynStreamFlag_HIDDEN, undoable, hide);
    }
  }
  const A_Err dispose_err = stream.Dispose();
  return err != PF_Err_NONE ? err : dispose_err;
}

}  // namespace tavik
