// Declarations of the compositing host's effect API, as far as the module and its stand-in host
// use it: records, callbacks, suites, selectors, error codes and flags.
//
// Everything the module needs from the host comes through this one header. A build against the
// host's published SDK replaces this file with the SDK's headers; the module's sources name only
// the records, fields, functions and constants declared here.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define TAVIK_EXPORT extern "C" __declspec(dllexport)
#else
#define TAVIK_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// ---------------------------------------------------------------------------------------------
// Scalar types
// ---------------------------------------------------------------------------------------------
using A_long = std::int32_t;
using A_u_long = std::uint32_t;
using A_short = std::int16_t;
using A_u_short = std::uint16_t;
using A_char = char;
using A_u_char = std::uint8_t;
using A_Boolean = std::uint8_t;
using A_u_longlong = std::uint64_t;
using A_Err = std::int32_t;

using PF_Err = A_long;
using PF_Cmd = A_long;
using PF_ParamIndex = A_long;
using PF_ParamType = A_long;
using PF_ParamFlags = A_long;
using PF_Fixed = A_long;  // 16.16 fixed point
using PF_Boolean = A_Boolean;
using PF_WorldFlags = A_long;
using PF_RenderOutputFlags = A_short;

// The host's opaque reference to one instance of the effect.
struct PF_ProgressInfo;
using PF_ProgPtr = PF_ProgressInfo*;

// A relocatable memory block handed out by "PF Handle Suite".
using PF_Handle = void**;

struct PF_RationalScale {
  A_long num;
  A_u_long den;
};

// Rectangles: right and bottom exclusive.
struct PF_LRect {
  A_long left;
  A_long top;
  A_long right;
  A_long bottom;
};
using PF_Rect = PF_LRect;

// ---------------------------------------------------------------------------------------------
// Pixels and worlds
// ---------------------------------------------------------------------------------------------
struct PF_Pixel8 {
  A_u_char alpha, red, green, blue;
};
struct PF_Pixel16 {
  A_u_short alpha, red, green, blue;
};
struct PF_PixelFloat {
  float alpha, red, green, blue;
};

// Largest channel value of a 16-bit world.
constexpr A_long PF_MAX_CHAN16 = 32768;

enum : PF_WorldFlags {
  PF_WorldFlag_DEEP = 1 << 0,  // 16 bits per channel
};

struct PF_LayerDef {
  void* data;         // pixel (0, 0)
  A_long rowbytes;    // signed distance in bytes from one row to the next
  A_long width;
  A_long height;
  PF_WorldFlags world_flags;
  PF_LRect extent_hint;
};
using PF_EffectWorld = PF_LayerDef;

// ---------------------------------------------------------------------------------------------
// Parameters
// ---------------------------------------------------------------------------------------------
enum : PF_ParamType {
  PF_Param_LAYER = 0,
  PF_Param_SLIDER = 1,
  PF_Param_FIX_SLIDER = 2,
  PF_Param_CHECKBOX = 4,
  PF_Param_POPUP = 7,
  PF_Param_FLOAT_SLIDER = 10,
};

enum : PF_ParamFlags {
  PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS = 0x80,
};

enum : A_short {
  PF_ValueDisplayFlag_NONE = 0,
  PF_ValueDisplayFlag_PERCENT = 1,
};

constexpr int PF_MAX_EFFECT_PARAM_NAME_LEN = 32;

struct PF_SliderDef {
  A_long value;
  A_long valid_min, valid_max;
  A_long slider_min, slider_max;
  A_long dephault;
};

struct PF_FixedSliderDef {
  PF_Fixed value;
  PF_Fixed valid_min, valid_max;
  PF_Fixed slider_min, slider_max;
  PF_Fixed dephault;
  A_short precision;
  A_short display_flags;
};

struct PF_FloatSliderDef {
  double value;
  float valid_min, valid_max;
  float slider_min, slider_max;
  float dephault;
  A_short precision;
  A_short display_flags;
  float curve_tolerance;
};

struct PF_PopupDef {
  A_long value;
  A_short num_choices;
  A_short dephault;
  const A_char* namesptr;  // choices separated by '|'
};

struct PF_CheckBoxDef {
  A_long value;
  A_long dephault;
  const A_char* nameptr;  // label beside the box
};

union PF_ParamDefUnion {
  PF_LayerDef ld;
  PF_SliderDef sd;
  PF_FixedSliderDef fd;
  PF_FloatSliderDef fs_d;
  PF_PopupDef pd;
  PF_CheckBoxDef bd;
};

struct PF_ParamDef {
  union {
    A_long id;  // persistent id under which projects store the value
  } uu;
  PF_ParamType param_type;
  A_char name[PF_MAX_EFFECT_PARAM_NAME_LEN];
  PF_ParamFlags flags;
  PF_ParamDefUnion u;
};
using PF_ParamDefPtr = PF_ParamDef*;
using PF_ParamList = PF_ParamDef**;

// ---------------------------------------------------------------------------------------------
// Callbacks carried by PF_InData
// ---------------------------------------------------------------------------------------------
struct PF_InteractCallbacks {
  PF_Err (*checkout_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long what_time,
                           A_long time_step, A_u_long time_scale, PF_ParamDef* param);
  PF_Err (*checkin_param)(PF_ProgPtr effect_ref, PF_ParamDef* param);
  PF_Err (*add_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDefPtr def);
};

struct PF_ANSICallbacks {
  A_char* (*strcpy)(A_char* dest, const A_char* src);
};

struct PF_UtilCallbacks {
  PF_Err (*copy)(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst,
                 PF_Rect* src_r, PF_Rect* dst_r);
  PF_ANSICallbacks ansi;
};

// ---------------------------------------------------------------------------------------------
// Suites
// ---------------------------------------------------------------------------------------------
using SPErr = std::int32_t;

struct SPBasicSuite {
  SPErr (*AcquireSuite)(const char* name, A_long version, const void** suite);
  SPErr (*ReleaseSuite)(const char* name, A_long version);
};

#define kPFANSISuite "PF ANSI Suite"
#define kPFANSISuiteVersion1 1
struct PF_ANSICallbacksSuite1 {
  A_long (*sprintf)(A_char* buffer, const A_char* format, ...);
};

#define kPFHandleSuite "PF Handle Suite"
#define kPFHandleSuiteVersion2 2
struct PF_HandleSuite2 {
  PF_Handle (*host_new_handle)(A_u_longlong size);
  void* (*host_lock_handle)(PF_Handle handle);
  void (*host_unlock_handle)(PF_Handle handle);
  void (*host_dispose_handle)(PF_Handle handle);
};

struct AEGP_EffectRefS;
struct AEGP_StreamRefS;
using AEGP_EffectRefH = AEGP_EffectRefS*;
using AEGP_StreamRefH = AEGP_StreamRefS*;
using AEGP_PluginID = A_long;
using AEGP_DynStreamFlags = A_long;

enum : AEGP_DynStreamFlags {
  AEGP_DynStreamFlag_HIDDEN = 2,
};

#define kAEGPPFInterfaceSuite "AEGP PF Interface Suite"
#define kAEGPPFInterfaceSuiteVersion1 1
struct AEGP_PFInterfaceSuite1 {
  A_Err (*AEGP_GetNewEffectForEffect)(AEGP_PluginID plugin_id, PF_ProgPtr effect_ref,
                                      AEGP_EffectRefH* effect);
};

#define kAEGPEffectSuite "AEGP Effect Suite"
#define kAEGPEffectSuiteVersion3 3
struct AEGP_EffectSuite3 {
  A_Err (*AEGP_DisposeEffect)(AEGP_EffectRefH effect);
};

#define kAEGPStreamSuite "AEGP Stream Suite"
#define kAEGPStreamSuiteVersion7 7
struct AEGP_StreamSuite7 {
  A_Err (*AEGP_GetNewEffectStreamByIndex)(AEGP_PluginID plugin_id, AEGP_EffectRefH effect,
                                          PF_ParamIndex index, AEGP_StreamRefH* stream);
  A_Err (*AEGP_DisposeStream)(AEGP_StreamRefH stream);
};

#define kAEGPDynamicStreamSuite "AEGP Dynamic Stream Suite"
#define kAEGPDynamicStreamSuiteVersion3 3
struct AEGP_DynamicStreamSuite3 {
  A_Err (*AEGP_GetDynamicStreamFlags)(AEGP_StreamRefH stream, AEGP_DynStreamFlags* flags);
  A_Err (*AEGP_SetDynamicStreamFlag)(AEGP_StreamRefH stream, AEGP_DynStreamFlags one_flag,
                                     A_Boolean undoable, A_Boolean set);
};

// ---------------------------------------------------------------------------------------------
// The per-command records
// ---------------------------------------------------------------------------------------------
struct PF_InData {
  PF_InteractCallbacks inter;
  PF_UtilCallbacks* utils;
  PF_ProgPtr effect_ref;
  A_long current_time;
  A_long time_step;
  A_u_long time_scale;
  A_long width;   // layer size at full resolution, in pixels
  A_long height;
  PF_RationalScale downsample_x;
  PF_RationalScale downsample_y;
  SPBasicSuite* pica_basicP;
};

constexpr int PF_MAX_RETURN_MSG_LEN = 256;

struct PF_OutData {
  A_u_long my_version;
  A_long out_flags;
  A_long out_flags2;
  A_long num_params;
  A_char return_msg[PF_MAX_RETURN_MSG_LEN];
};

// Smart pre-render
struct PF_RenderRequest {
  PF_LRect rect;
  A_long field;
  A_long channel_mask;
  PF_Boolean preserve_rgb_of_zero_alpha;
  A_char unused[3];
  A_long reserved[4];
};

struct PF_CheckoutResult {
  PF_LRect result_rect;
  PF_LRect max_result_rect;
  PF_Boolean solid;
  A_char reserved_b[3];
  A_long reserved[6];
};

struct PF_PreRenderInput {
  PF_RenderRequest output_request;
  A_short bitdepth;
};

enum : PF_RenderOutputFlags {
  PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS = 0x1,
};

struct PF_PreRenderOutput {
  PF_LRect result_rect;
  PF_LRect max_result_rect;
  PF_Boolean solid;
  PF_RenderOutputFlags flags;
  void* pre_render_data;
};

struct PF_PreRenderCallbacks {
  PF_Err (*checkout_layer)(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long checkout_id,
                           const PF_RenderRequest* request, A_long what_time, A_long time_step,
                           A_u_long time_scale, PF_CheckoutResult* result);
};

struct PF_PreRenderExtra {
  PF_PreRenderInput* input;
  PF_PreRenderOutput* output;
  PF_PreRenderCallbacks* cb;
};

// Smart render
struct PF_SmartRenderInput {
  PF_RenderRequest output_request;
  A_short bitdepth;
  void* pre_render_data;
};

struct PF_SmartRenderCallbacks {
  PF_Err (*checkout_layer_pixels)(PF_ProgPtr effect_ref, A_long checkout_id,
                                  PF_EffectWorld** pixels);
  PF_Err (*checkin_layer_pixels)(PF_ProgPtr effect_ref, A_long checkout_id);
  PF_Err (*checkout_output)(PF_ProgPtr effect_ref, PF_EffectWorld** output);
};

struct PF_SmartRenderExtra {
  PF_SmartRenderInput* input;
  PF_SmartRenderCallbacks* cb;
};

// ---------------------------------------------------------------------------------------------
// Selectors, error codes, flags
// ---------------------------------------------------------------------------------------------
enum : PF_Cmd {
  PF_Cmd_ABOUT = 0,
  PF_Cmd_GLOBAL_SETUP = 1,
  PF_Cmd_GLOBAL_SETDOWN = 2,
  PF_Cmd_PARAMS_SETUP = 4,
  PF_Cmd_RENDER = 11,
  PF_Cmd_UPDATE_PARAMS_UI = 14,
  PF_Cmd_SMART_PRE_RENDER = 23,
  PF_Cmd_SMART_RENDER = 24,
};

enum : PF_Err {
  PF_Err_NONE = 0,
  PF_Err_OUT_OF_MEMORY = 4,
  PF_Err_INTERNAL_STRUCT_DAMAGED = 512,
  PF_Err_BAD_CALLBACK_PARAM = 516,
};

enum : A_long {
  PF_OutFlag_USE_OUTPUT_EXTENT = 1L << 6,
  PF_OutFlag_DEEP_COLOR_AWARE = 1L << 25,
  PF_OutFlag_SEND_UPDATE_PARAMS_UI = 1L << 26,
};

enum : A_long {
  PF_OutFlag2_SUPPORTS_SMART_RENDER = 1L << 10,
  PF_OutFlag2_FLOAT_COLOR_AWARE = 1L << 12,
};

// Version packing of my_version: version bits 19-21, subversion 15-18, fix 11-14, stage 9-10,
// build 0-8.
enum : A_long { PF_Stage_DEVELOP = 0 };
constexpr A_u_long PF_VERSION(A_u_long version, A_u_long subversion, A_u_long fix,
                              A_u_long stage, A_u_long build) {
  return ((version & 0x7u) << 19) | ((subversion & 0xFu) << 15) | ((fix & 0xFu) << 11) |
         ((stage & 0x3u) << 9) | (build & 0x1FFu);
}

// The one function the module exports.
using PF_EntryPointFunc = PF_Err (*)(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                     PF_ParamDef* params[], PF_LayerDef* output, void* extra);
