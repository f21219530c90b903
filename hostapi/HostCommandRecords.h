// The records of each command and the callback tables they carry: PF_InData with its
// interaction and utility callbacks, PF_OutData, and the extra records of smart pre-render and
// smart render, laid out as the host publishes them for 64-bit Windows. HostLayout.h asserts
// every size and offset.
#pragma once

#include "HostTypes.h"

// Nothing here executes: the order and types of the members fix a binary interface, so that memory
// handed over by the host can be read through these structs. A command works with PF_InData and
// PF_OutData and calls back into the host through the function pointers they lead to, several of
// which take effect_ref as their first argument. The smart commands add an extra record that
// groups pointers to an input, a callback table and, for pre-render, an output. A slot the module
// never calls still has to stay, because removing it would shift what follows.
struct SPBasicSuite;

// ---------------------------------------------------------------------------------------------
// Callbacks carried by PF_InData
// ---------------------------------------------------------------------------------------------
struct PF_InteractCallbacks {
  // Fills the caller's PF_ParamDef with the parameter's value at the given time. The same record
  // is handed to checkin_param afterwards, so it has to stay alive and unaltered between the two
  // calls.
  PF_Err (*checkout_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long what_time,
                           A_long time_step, A_u_long time_scale, PF_ParamDef* param);
  PF_Err (*checkin_param)(PF_ProgPtr effect_ref, PF_ParamDef* param);
  PF_Err (*add_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDefPtr def);
  UncalledHostFunction abort;     // the host's cancel check
  UncalledHostFunction progress;  // the host's progress report
  UncalledHostFunction register_ui;
  UncalledHostFunction checkout_layer_audio;
  UncalledHostFunction checkin_layer_audio;
  UncalledHostFunction get_audio_data;
  void* reserved_str[3];
  void* reserved[10];
};

struct PF_ANSICallbacks {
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
  int (*sprintf)(A_char* buffer, const A_char* format, ...);
  // Works like the C function: dest needs room for the whole of src and its terminating null,
  // since no length is passed.
  A_char* (*strcpy)(A_char* dest, const A_char* src);
  UncalledHostFunction asin;
  UncalledHostFunction acos;
  A_long unused_longA[1];
};

// Published as eight function pointers, whose names the module has no use for.
struct PF_ColorCallbacks {
  UncalledHostFunction functions[8];
};

struct PF_UtilCallbacks {
  UncalledHostFunction begin_sampling;
  UncalledHostFunction subpixel_sample;
  UncalledHostFunction area_sample;
  void* get_batch_func_is_deprecated;
  UncalledHostFunction end_sampling;
  UncalledHostFunction composite_rect;
  UncalledHostFunction blend;
  UncalledHostFunction convolve;
  PF_Err (*copy)(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst, PF_Rect* src_r,
                 PF_Rect* dst_r);
  UncalledHostFunction fill;
  UncalledHostFunction gaussian_kernel;
  UncalledHostFunction iterate;
  UncalledHostFunction premultiply;
  UncalledHostFunction premultiply_color;
  UncalledHostFunction new_world;
  UncalledHostFunction dispose_world;
  UncalledHostFunction iterate_origin;
  UncalledHostFunction iterate_lut;
  UncalledHostFunction transfer_rect;
  UncalledHostFunction transform_world;
  // The module takes its handles from "PF Handle Suite", not from these four.
  PF_Handle (*host_new_handle)(A_u_longlong size);
  void* (*host_lock_handle)(PF_Handle pf_handle);
  void (*host_unlock_handle)(PF_Handle pf_handle);
  void (*host_dispose_handle)(PF_Handle pf_handle);
  UncalledHostFunction get_callback_addr;
  UncalledHostFunction app;
  PF_ANSICallbacks ansi;
  PF_ColorCallbacks colorCB;
  UncalledHostFunction get_platform_data;
  UncalledHostFunction host_get_handle_size;
  UncalledHostFunction iterate_origin_non_clip_src;
  UncalledHostFunction iterate_generic;
  UncalledHostFunction host_resize_handle;
  UncalledHostFunction subpixel_sample16;
  UncalledHostFunction area_sample16;
  UncalledHostFunction fill16;
  UncalledHostFunction premultiply_color16;
  UncalledHostFunction iterate16;
  UncalledHostFunction iterate_origin16;
  UncalledHostFunction iterate_origin_non_clip_src16;
  UncalledHostFunction get_pixel_data8;
  UncalledHostFunction get_pixel_data16;
  A_long reserved[1];
};

// ---------------------------------------------------------------------------------------------
// The records of every command
// ---------------------------------------------------------------------------------------------
struct PF_InData {
  // Held by value, while utils is a pointer to a table that lives elsewhere, so the calls are
  // reached as in_data->inter.x and in_data->utils->x.
  PF_InteractCallbacks inter;
  PF_UtilCallbacks* utils;
  PF_ProgPtr effect_ref;
  PF_Quality quality;
  PF_SpecVersion version;
  A_long serial_num;
  A_AppID appl_id;
  A_long num_params;
  A_long reserved;
  A_long what_cpu;
  A_long what_fpu;
  A_long current_time;
  A_long time_step;
  A_long total_time;
  A_long local_time_step;
  // Times are counts of 1/time_scale second: at a time_scale of 24, a current_time of 48 is 2
  // seconds. This member is unsigned, so dividing a negative A_long by it without a cast turns the
  // dividend into a huge positive number.
  A_u_long time_scale;
  PF_Field field;
  PF_Fixed shutter_angle;
  A_long width;  // layer size at full resolution, in pixels
  A_long height;
  PF_Rect extent_hint;
  A_long output_origin_x;
  A_long output_origin_y;
  PF_RationalScale downsample_x;
  PF_RationalScale downsample_y;
  PF_RationalScale pixel_aspect_ratio;
  PF_InFlags in_flags;
  PF_Handle global_data;
  PF_Handle sequence_data;
  PF_Handle frame_data;
  A_long start_sampL;
  A_long dur_sampL;
  A_long total_sampL;
  PF_SoundWorld src_snd;
  // Access to the host's suites starts here; UpdateParamsUI builds its SuiteScope from this
  // pointer.
  SPBasicSuite* pica_basicP;
  A_long pre_effect_source_origin_x;
  A_long pre_effect_source_origin_y;
  PF_Fixed shutter_phase;
};

struct PF_OutData {
  A_u_long my_version;
  A_char name[32];
  PF_Handle global_data;
  A_long num_params;
  PF_Handle sequence_data;
  A_long flat_sdata_size;
  PF_Handle frame_data;
  A_long width;
  A_long height;
  PF_Point origin;
  PF_OutFlags out_flags;
  // The extra element is for the terminating null, which leaves PF_MAX_EFFECT_MSG_LEN characters
  // for the text.
  A_char return_msg[PF_MAX_EFFECT_MSG_LEN + 1];
  A_long start_sampL;
  A_long dur_sampL;
  PF_SoundWorld dest_snd;
  PF_OutFlags2 out_flags2;
};

// ---------------------------------------------------------------------------------------------
// Smart pre-render
// ---------------------------------------------------------------------------------------------
struct PF_RenderRequest {
  PF_LRect rect;
  PF_Field field;
  PF_ChannelMask channel_mask;
  PF_Boolean preserve_rgb_of_zero_alpha;
  char unused[3];
  A_long reserved[4];
};

// Filled in by checkout_layer. result_rect can be smaller than the requested rectangle, or empty,
// so later steps have to work from it and not from the request.
struct PF_CheckoutResult {
  PF_LRect result_rect;
  PF_LRect max_result_rect;
  PF_RationalScale par;
  PF_Boolean solid;
  PF_Boolean reservedB[3];
  A_long ref_width;
  A_long ref_height;
  A_long reserved[6];
};

struct PF_PreRenderInput {
  PF_RenderRequest output_request;
  short bitdepth;
  const void* gpu_data;
  PF_GPU_Framework what_gpu;
  A_u_long device_index;
};

using PF_DeletePreRenderDataFunc = void (*)(void* pre_render_data);

struct PF_PreRenderOutput {
  PF_LRect result_rect;
  PF_LRect max_result_rect;
  PF_Boolean solid;
  PF_Boolean reserved;
  PF_RenderOutputFlags flags;
  // Comes back to the module as PF_SmartRenderInput::pre_render_data, which is how pre-render
  // passes its findings on to render.
  void* pre_render_data;
  // The host calls this with pre_render_data once it is done with it, so the function has to
  // release the memory in the way that matches its allocation.
  PF_DeletePreRenderDataFunc delete_pre_render_data_func;
};

struct PF_PreRenderCallbacks {
  // The module picks checkout_idL, and it must be unique within one pre-render. The same number
  // later selects the layer in checkout_layer_pixels and checkin_layer_pixels.
  PF_Err (*checkout_layer)(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long checkout_idL,
                           const PF_RenderRequest* req, A_long what_time, A_long time_step,
                           A_u_long time_scale, PF_CheckoutResult* checkout_result);
  UncalledHostFunction GuidMixInPtr;
};

struct PF_PreRenderExtra {
  PF_PreRenderInput* input;
  PF_PreRenderOutput* output;
  PF_PreRenderCallbacks* cb;
};

// ---------------------------------------------------------------------------------------------
// Smart render
// ---------------------------------------------------------------------------------------------
struct PF_SmartRenderInput {
  PF_RenderRequest output_request;
  short bitdepth;
  void* pre_render_data;
  const void* gpu_data;
  PF_GPU_Framework what_gpu;
  A_u_long device_index;
};

struct PF_SmartRenderCallbacks {
  // Works only for an id that pre-render checked out. The world belongs to the host, and the
  // pointer must not be used once checkin_layer_pixels has been called for that id.
  PF_Err (*checkout_layer_pixels)(PF_ProgPtr effect_ref, A_long checkout_idL,
                                  PF_EffectWorld** pixels);
  PF_Err (*checkin_layer_pixels)(PF_ProgPtr effect_ref, A_long checkout_idL);
  PF_Err (*checkout_output)(PF_ProgPtr effect_ref, PF_EffectWorld** output);
};

// Has no output record, unlike PF_PreRenderExtra: the result is written into the world obtained
// from checkout_output.
struct PF_SmartRenderExtra {
  PF_SmartRenderInput* input;
  PF_SmartRenderCallbacks* cb;
};
