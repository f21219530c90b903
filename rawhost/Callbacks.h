// The callback tables the host hands the module with every command: the interact callbacks in
// PF_InData, the utility callbacks, and the pre-render and smart render callbacks. Each calls
// through to the current host; every slot the module must not call holds a trap.
#pragma once

#include "rawhost/RecordBytes.h"

namespace tavik::rawhost {

// A PF_InData of the published size with its interact callbacks (parameter check-out and
// check-in, adding a parameter); its other members are for the host to fill.
Bytes InDataWithCallbacks();

// PF_UtilCallbacks: the world copy and the ANSI block's strcpy.
Bytes UtilCallbacks();

// PF_PreRenderCallbacks: checkout_layer.
Bytes PreRenderCallbacks();

// PF_SmartRenderCallbacks: the input's pixels out and in, the output out.
Bytes SmartRenderCallbacks();

}  // namespace tavik::rawhost
