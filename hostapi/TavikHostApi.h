// The compositing host's effect API as the host publishes it for 64-bit Windows: every record,
// callback table and suite the module or its stand-in hosts touch, declared whole (every member
// in published order, with its published name and type), and the constants the module uses.
//
// The module sees the host only through this header. HostLayout.h asserts at compile time that
// every size and offset is the host's, on 64-bit Windows and on Linux alike (the two differ only
// in `long`, which none of these types use).
#pragma once

#include "HostCommandRecords.h"
#include "HostConstants.h"
#include "HostLayout.h"
#include "HostSuites.h"
#include "HostTypes.h"

#if defined(_WIN32)
#define TAVIK_EXPORT extern "C" __declspec(dllexport)
#else
#define TAVIK_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// The one function the module exports.
using PF_EntryPointFunc = PF_Err (*)(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                     PF_ParamDef* params[], PF_LayerDef* output, void* extra);
