// Showing and hiding one parameter of an effect instance in the host's effect controls.
#pragma once

#include "TavikHostApi.h"

namespace tavik {

// Sets (hide) or clears the hidden flag of the stream of parameter index, not undoably, through
// a SuiteScope of its own. Answers with the first error, the stream's disposal included; the
// stream, once obtained, is always disposed.
PF_Err SetParamHidden(PF_InData* in_data, AEGP_PluginID plugin_id, PF_ParamIndex index, bool hide,
                      AEGP_EffectRefH effect);

}  // namespace tavik
