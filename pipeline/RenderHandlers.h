// The frame handlers the entry point dispatches to.
#pragma once

#include "TavikHostApi.h"

namespace tavik {

// PF_Cmd_SMART_PRE_RENDER: asks for the whole input layer under check-out id 0.
PF_Err PreRender(PF_InData* in_data, PF_OutData* out_data, PF_PreRenderExtra* extra);

// PF_Cmd_SMART_RENDER: 8, 16 and 32-bit frames.
PF_Err SmartRender(PF_InData* in_data, PF_OutData* out_data, PF_SmartRenderExtra* extra);

// PF_Cmd_RENDER: the classic command, 8 and 16-bit frames, always the current mode.
PF_Err Render(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

}  // namespace tavik
