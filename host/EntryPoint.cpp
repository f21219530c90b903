// PLACEHOLDER until the dispatch lands.
#include "TavikHostApi.h"

TAVIK_EXPORT PF_Err entryPointFunc(PF_Cmd, PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*,
                                   void*) {
  return PF_Err_NONE;
}
