// The module's one export, for code that links the module statically (the in-process host's
// users, the renderer, the tests). The real host finds it by name in the loaded library.
#pragma once

#include "TavikHostApi.h"

TAVIK_EXPORT PF_Err entryPointFunc(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                   PF_ParamDef* params[], PF_LayerDef* output, void* extra);
