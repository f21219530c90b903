// The function tables the in-process host hands to the module: the basic suite, the callbacks of
// PF_InData and the pre-render and smart render callbacks. Every function finds its host through
// InProcessHost::Current(). Internal to the in-process host.
#pragma once

#include "TavikHostApi.h"

namespace tavik::inprocess {

SPBasicSuite BasicSuiteTable();
PF_InteractCallbacks InteractCallbacksTable();
PF_UtilCallbacks UtilCallbacksTable();
PF_PreRenderCallbacks PreRenderCallbacksTable();
PF_SmartRenderCallbacks SmartRenderCallbacksTable();

}  // namespace tavik::inprocess

namespace tavik::inprocess {

// The suite tables, one per name and version the host has.
const PF_ANSICallbacksSuite1* AnsiSuite1();
const PF_HandleSuite1* HandleSuite1();
const AEGP_PFInterfaceSuite1* PFInterfaceSuite1();
const AEGP_EffectSuite3* EffectSuite3();
const AEGP_StreamSuite2* StreamSuite2();
const AEGP_DynamicStreamSuite3* DynamicStreamSuite3();

}  // namespace tavik::inprocess
