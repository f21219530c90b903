// The handlers of the host commands that the entry point answers itself; the frame handlers are
// declared in pipeline/RenderHandlers.h.
#pragma once

#include "TavikHostApi.h"

namespace tavik {

// PF_Cmd_GLOBAL_SETUP: declares the version and the capabilities, nothing else.
PF_Err GlobalSetup(PF_OutData* out_data);

// PF_Cmd_ABOUT: writes "<name> v1.2.0\r<description>" into return_msg through "PF ANSI Suite".
PF_Err About(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);

// PF_Cmd_PARAMS_SETUP: adds the five parameters; an add_param failure is returned at once.
PF_Err ParamsSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                   PF_LayerDef* output);

// PF_Cmd_UPDATE_PARAMS_UI: hides "Blur Smoothness". Answers with the disposal of the effect
// reference; a failure to hide is not the command's failure.
PF_Err UpdateParamsUI(PF_InData* in_data, PF_OutData* out_data);

}  // namespace tavik
