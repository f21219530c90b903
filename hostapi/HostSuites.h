// The host's suites: the basic suite through which the others are acquired, and each suite's
// name, version number and function table, laid out as the host publishes them for 64-bit
// Windows. The version macros are named after the table, not after the number they hold.
// HostLayout.h asserts every size and offset.
#pragma once

#include "HostTypes.h"

using SPErr = A_long;

// The root table: a suite name and version number go in, the address of that suite's function
// table comes out. Two slots carry real signatures and five are placeholders that keep the table
// at seven pointers.
struct SPBasicSuite {
  // The table comes back untyped, so the caller must read it as the struct declared beside the
  // name and version it passed. The pairing matters because the compiler cannot check it: a wrong
  // struct would still compile and then call through the wrong slots.
  SPErr (*AcquireSuite)(const char* name, A_long version, const void** suite);
  // Takes the name and version, not the table's address, so a caller must keep the same pair it
  // acquired with.
  SPErr (*ReleaseSuite)(const char* name, A_long version);
  UncalledHostFunction IsEqual;
  UncalledHostFunction AllocateBlock;
  UncalledHostFunction FreeBlock;
  UncalledHostFunction ReallocateBlock;
  UncalledHostFunction Undefined;
};

#define kPFANSISuite "PF ANSI Suite"
#define kPFANSISuiteVersion1 1
// Slots are found by position alone, so none may be removed, added or reordered. sprintf follows
// fifteen pointers of 8 bytes and so sits at offset 120; dropping one unused entry would make a
// call to it land on strcpy.
struct PF_ANSICallbacksSuite1 {
  UncalledHostFunction atan;
  UncalledHostFunction atan2;
  UncalledHostFunction ceil;
  UncalledHostFunction cos;
  UncalledHostFunction exp;
  UncalledHostFunction fabs;
  UncalledHostFunction floor;
  UncalledHostFunction fmod;
  UncalledHostFunction hypot;
  UncalledHostFunction log;
  UncalledHostFunction log10;
  UncalledHostFunction pow;
  UncalledHostFunction sin;
  UncalledHostFunction sqrt;
  UncalledHostFunction tan;
  // No buffer size is passed, so the caller must make sure the text fits.
  int (*sprintf)(A_char* buffer, const A_char* format, ...);
  // The in-process AnsiSuite1() assigns sprintf only, so there this slot keeps what FillTraps put
  // in it.
  A_char* (*strcpy)(A_char* dest, const A_char* src);
  UncalledHostFunction asin;
  UncalledHostFunction acos;
};

#define kPFHandleSuite "PF Handle Suite"
// The value to pass to AcquireSuite is 2, although the macro and the table both end in 1.
#define kPFHandleSuiteVersion1 2
struct PF_HandleSuite1 {
  // No error code exists in this table: a null handle is the sign of failure, and a null address
  // is the same for host_lock_handle.
  PF_Handle (*host_new_handle)(A_HandleSize size);
  void* (*host_lock_handle)(PF_Handle pf_handle);
  void (*host_unlock_handle)(PF_Handle pf_handle);
  void (*host_dispose_handle)(PF_Handle pf_handle);
  UncalledHostFunction host_get_handle_size;
  UncalledHostFunction host_resize_handle;
};

// Left incomplete so that references stay opaque, and kept as two types so that a stream reference
// cannot be passed as an effect reference without a cast. The in-process host casts the addresses
// of its own records to them.
struct AEGP_EffectRefS;
struct AEGP_StreamRefS;
using AEGP_EffectRefH = AEGP_EffectRefS*;
using AEGP_StreamRefH = AEGP_StreamRefS*;
using AEGP_PluginID = A_long;
using AEGP_DynStreamFlags = A_u_long;

#define kAEGPPFInterfaceSuite "AEGP PF Interface Suite"
#define kAEGPPFInterfaceSuiteVersion1 1
struct AEGP_PFInterfaceSuite1 {
  UncalledHostFunction AEGP_GetEffectLayer;
  // The reference written to effect_refPH belongs to the caller, who gives it back through
  // AEGP_DisposeEffect in the separate effect suite.
  A_Err (*AEGP_GetNewEffectForEffect)(AEGP_PluginID aegp_plugin_id, PF_ProgPtr effect_pp_ref,
                                      AEGP_EffectRefH* effect_refPH);
  UncalledHostFunction AEGP_ConvertEffectToCompTime;
  UncalledHostFunction AEGP_GetEffectCamera;
  UncalledHostFunction AEGP_GetEffectCameraMatrix;
};

#define kAEGPEffectSuite "AEGP Effect Suite"
#define kAEGPEffectSuiteVersion3 3
struct AEGP_EffectSuite3 {
  UncalledHostFunction AEGP_GetLayerNumEffects;
  UncalledHostFunction AEGP_GetLayerEffectByIndex;
  UncalledHostFunction AEGP_GetInstalledKeyFromLayerEffect;
  UncalledHostFunction AEGP_GetEffectParamUnionByIndex;
  UncalledHostFunction AEGP_GetEffectFlags;
  UncalledHostFunction AEGP_SetEffectFlags;
  UncalledHostFunction AEGP_ReorderEffect;
  UncalledHostFunction AEGP_EffectCallGeneric;
  // Ninth slot, offset 64; the eight placeholders before it are what put it there.
  A_Err (*AEGP_DisposeEffect)(AEGP_EffectRefH effect_refH);
  UncalledHostFunction AEGP_ApplyEffect;
  UncalledHostFunction AEGP_DeleteLayerEffect;
  UncalledHostFunction AEGP_GetNumInstalledEffects;
  UncalledHostFunction AEGP_GetNextInstalledEffect;
  UncalledHostFunction AEGP_GetEffectName;
  UncalledHostFunction AEGP_GetEffectMatchName;
  UncalledHostFunction AEGP_GetEffectCategory;
  UncalledHostFunction AEGP_DuplicateEffect;
};

#define kAEGPStreamSuite "AEGP Stream Suite"
// Here the macro's suffix and its value differ most: table 2 is acquired with version 7.
#define kAEGPStreamSuiteVersion2 7
struct AEGP_StreamSuite2 {
  UncalledHostFunction AEGP_IsStreamLegal;
  UncalledHostFunction AEGP_CanVaryOverTime;
  UncalledHostFunction AEGP_GetValidInterpolations;
  UncalledHostFunction AEGP_GetNewLayerStream;
  UncalledHostFunction AEGP_GetEffectNumParamStreams;
  // Needs a live effect reference from the interface suite, and yields a stream reference that
  // needs its own AEGP_DisposeStream.
  A_Err (*AEGP_GetNewEffectStreamByIndex)(AEGP_PluginID aegp_plugin_id, AEGP_EffectRefH effect_refH,
                                          PF_ParamIndex param_index, AEGP_StreamRefH* streamPH);
  UncalledHostFunction AEGP_GetNewMaskStream;
  A_Err (*AEGP_DisposeStream)(AEGP_StreamRefH streamH);
  UncalledHostFunction AEGP_GetStreamName;
  UncalledHostFunction AEGP_GetStreamUnitsText;
  UncalledHostFunction AEGP_GetStreamProperties;
  UncalledHostFunction AEGP_IsStreamTimevarying;
  UncalledHostFunction AEGP_GetStreamType;
  UncalledHostFunction AEGP_GetNewStreamValue;
  UncalledHostFunction AEGP_DisposeStreamValue;
  UncalledHostFunction AEGP_SetStreamValue;
  UncalledHostFunction AEGP_GetLayerStreamValue;
  UncalledHostFunction AEGP_GetExpressionState;
  UncalledHostFunction AEGP_SetExpressionState;
  UncalledHostFunction AEGP_GetExpression;
  UncalledHostFunction AEGP_SetExpression;
  UncalledHostFunction AEGP_DuplicateStreamRef;
};

#define kAEGPDynamicStreamSuite "AEGP Dynamic Stream Suite"
#define kAEGPDynamicStreamSuiteVersion3 3
struct AEGP_DynamicStreamSuite3 {
  UncalledHostFunction AEGP_GetNewStreamRefForLayer;
  UncalledHostFunction AEGP_GetStreamDepth;
  UncalledHostFunction AEGP_GetStreamGroupingType;
  UncalledHostFunction AEGP_GetNumStreamsInGroup;
  A_Err (*AEGP_GetDynamicStreamFlags)(AEGP_StreamRefH streamH, AEGP_DynStreamFlags* stream_flagsP);
  // Changes one flag per call: one_flag names the bit and setB says whether to set or clear it.
  // The in-process host refuses a value with no bit or several bits.
  A_Err (*AEGP_SetDynamicStreamFlag)(AEGP_StreamRefH streamH, AEGP_DynStreamFlags one_flag,
                                     A_Boolean undoableB, A_Boolean setB);
  UncalledHostFunction AEGP_GetNewStreamRefByIndex;
  UncalledHostFunction AEGP_GetNewStreamRefByMatchname;
  UncalledHostFunction AEGP_DeleteStream;
  UncalledHostFunction AEGP_ReorderStream;
  UncalledHostFunction AEGP_DuplicateStream;
  UncalledHostFunction AEGP_SetStreamName;
  UncalledHostFunction AEGP_CanAddStream;
  UncalledHostFunction AEGP_AddStream;
  UncalledHostFunction AEGP_GetMatchName;
  UncalledHostFunction AEGP_GetNewParentStreamRef;
  UncalledHostFunction AEGP_GetStreamIsModified;
  UncalledHostFunction AEGP_GetStreamIndexInParent;
};
