// The host's published layout for 64-bit targets, asserted member by member: a declaration that
// drifts from it (a member missing, reordered or of another type) stops the build. The numbers are
// the published ones, typed in as published; they hold on 64-bit Windows and on Linux x86_64.
#pragma once

#include <cstddef>

#include "HostCommandRecords.h"
#include "HostSuites.h"
#include "HostTypes.h"

// Compares the declared records with fixed numbers while compiling and adds no code or data to the
// program. Apart from a few small types, a record is checked for size and alignment first and for
// its member offsets after that. Both are needed: size alone misses two swapped members of equal
// width, and offsets alone miss a last member that grew. One changed member can shift all that
// follow, so failures are best read from the top, beginning with the lowest offset. The pointer
// width comes first because nearly all the later numbers rest on it.
static_assert(sizeof(void*) == 8, "the host's layout is that of a 64-bit process");

// Records published by their size only.
static_assert(sizeof(PF_OutFlags) == 4 && sizeof(PF_OutFlags2) == 4 && sizeof(PF_ChangeFlags) == 4);
// PF_OutData::origin counts on these 8 bytes: 88 + 8 = 96, where out_flags starts.
static_assert(sizeof(PF_Point) == 8 && alignof(PF_Point) == 4);
// Eight pointers of 8 bytes. The members after colorCB in PF_UtilCallbacks depend on this size.
static_assert(sizeof(PF_ColorCallbacks) == 64 && alignof(PF_ColorCallbacks) == 8);
// The 4 bytes of PF_SpecVersion put serial_num at 200 in PF_InData, and the 16 of
// PF_SoundFormatInfo put num_samples at 16 in PF_SoundWorld.
static_assert(sizeof(PF_SpecVersion) == 4 && sizeof(PF_SoundFormatInfo) == 16);
// These payloads share a 120-byte union in PF_ParamDef. A change in one of them would move neither
// the union's size nor an offset in it, so their sizes need a check of their own.
static_assert(sizeof(PF_AngleDef) == 16 && sizeof(PF_ColorDef) == 8 && sizeof(PF_PointDef) == 20);
static_assert(sizeof(PF_ArbitraryDef) == 32 && sizeof(PF_PathDef) == 12);
static_assert(sizeof(PF_ButtonDef) == 16 && sizeof(PF_Point3DDef) == 64);
static_assert(sizeof(PF_ValueDisplayString) == 32);
// One-byte booleans let flags sit side by side, as solid and reserved do at 32 and 33 in
// PF_PreRenderOutput. A 4-byte boolean would break that.
static_assert(sizeof(PF_Boolean) == 1 && sizeof(A_Boolean) == 1 && sizeof(A_HandleSize) == 8);

// PF_InData
static_assert(sizeof(PF_InData) == 408 && alignof(PF_InData) == 8);
static_assert(offsetof(PF_InData, inter) == 0);
// inter is embedded, so its full 176 bytes come before this pointer.
static_assert(offsetof(PF_InData, utils) == 176);
static_assert(offsetof(PF_InData, effect_ref) == 184);
// From here 17 members of 4 bytes follow each other without padding: 192 + 17 * 4 = 260, the
// offset of extent_hint.
static_assert(offsetof(PF_InData, quality) == 192);
static_assert(offsetof(PF_InData, version) == 196);
static_assert(offsetof(PF_InData, serial_num) == 200);
static_assert(offsetof(PF_InData, appl_id) == 204);
static_assert(offsetof(PF_InData, num_params) == 208);
static_assert(offsetof(PF_InData, reserved) == 212);
static_assert(offsetof(PF_InData, what_cpu) == 216);
static_assert(offsetof(PF_InData, what_fpu) == 220);
static_assert(offsetof(PF_InData, current_time) == 224);
static_assert(offsetof(PF_InData, time_step) == 228);
static_assert(offsetof(PF_InData, total_time) == 232);
static_assert(offsetof(PF_InData, local_time_step) == 236);
static_assert(offsetof(PF_InData, time_scale) == 240);
static_assert(offsetof(PF_InData, field) == 244);
static_assert(offsetof(PF_InData, shutter_angle) == 248);
static_assert(offsetof(PF_InData, width) == 252);
static_assert(offsetof(PF_InData, height) == 256);
static_assert(offsetof(PF_InData, extent_hint) == 260);
// extent_hint takes 16 bytes, 260 to 276. A rectangle of four 2-byte values would pull this member
// forward to 268.
static_assert(offsetof(PF_InData, output_origin_x) == 276);
static_assert(offsetof(PF_InData, output_origin_y) == 280);
static_assert(offsetof(PF_InData, downsample_x) == 284);
// The three ratios are 8 bytes each, at 284, 292 and 300. They can start at 284 because their
// alignment is 4; an 8-byte-aligned type would begin at 288.
static_assert(offsetof(PF_InData, downsample_y) == 292);
static_assert(offsetof(PF_InData, pixel_aspect_ratio) == 300);
static_assert(offsetof(PF_InData, in_flags) == 308);
// in_flags ends at 312, a multiple of 8, so no padding is needed. One more 4-byte member ahead of
// the handles would move them by 8, not by 4.
static_assert(offsetof(PF_InData, global_data) == 312);
static_assert(offsetof(PF_InData, sequence_data) == 320);
static_assert(offsetof(PF_InData, frame_data) == 328);
static_assert(offsetof(PF_InData, start_sampL) == 336);
static_assert(offsetof(PF_InData, dur_sampL) == 340);
static_assert(offsetof(PF_InData, total_sampL) == 344);
// total_sampL ends at 348, and 4 bytes of padding bring the sound record to its 8-byte alignment.
static_assert(offsetof(PF_InData, src_snd) == 352);
// 352 + 32 for PF_SoundWorld. SuiteScope is built from this member, so a wrong offset would give
// it a wrong address.
static_assert(offsetof(PF_InData, pica_basicP) == 384);
static_assert(offsetof(PF_InData, pre_effect_source_origin_x) == 392);
static_assert(offsetof(PF_InData, pre_effect_source_origin_y) == 396);
// Ends at 404, which the record's alignment of 8 rounds up to 408.
static_assert(offsetof(PF_InData, shutter_phase) == 400);

// PF_OutData
static_assert(sizeof(PF_OutData) == 408 && alignof(PF_OutData) == 8);
static_assert(offsetof(PF_OutData, my_version) == 0);
static_assert(offsetof(PF_OutData, name) == 4);
// name covers 4 to 36, then 4 bytes of padding align the handle.
static_assert(offsetof(PF_OutData, global_data) == 40);
static_assert(offsetof(PF_OutData, num_params) == 48);
// num_params ends at 52 and the handle waits for 56. The same gap follows flat_sdata_size, from 68
// to 72.
static_assert(offsetof(PF_OutData, sequence_data) == 56);
static_assert(offsetof(PF_OutData, flat_sdata_size) == 64);
static_assert(offsetof(PF_OutData, frame_data) == 72);
static_assert(offsetof(PF_OutData, width) == 80);
static_assert(offsetof(PF_OutData, height) == 84);
static_assert(offsetof(PF_OutData, origin) == 88);
static_assert(offsetof(PF_OutData, out_flags) == 96);
static_assert(offsetof(PF_OutData, return_msg) == 100);
// return_msg and any padding after it take 256 bytes, 100 to 356. PF_MAX_EFFECT_MSG_LEN + 1
// therefore has to lie between 253 and 256; a longer array would push this member on.
static_assert(offsetof(PF_OutData, start_sampL) == 356);
static_assert(offsetof(PF_OutData, dur_sampL) == 360);
static_assert(offsetof(PF_OutData, dest_snd) == 368);
// 368 + 32 = 400, and 4 bytes of flags with 4 of tail padding make 408. PF_InData has the same
// size, so a mix-up of the two records would pass a size check; the offsets tell them apart.
static_assert(offsetof(PF_OutData, out_flags2) == 400);

// PF_InteractCallbacks
static_assert(sizeof(PF_InteractCallbacks) == 176 && alignof(PF_InteractCallbacks) == 8);
// A function pointer stays 8 bytes wide whatever its signature, so these checks guard the position
// of a callback and not its argument list.
static_assert(offsetof(PF_InteractCallbacks, checkout_param) == 0);
static_assert(offsetof(PF_InteractCallbacks, checkin_param) == 8);
static_assert(offsetof(PF_InteractCallbacks, add_param) == 16);
// This step of 8 holds only while UncalledHostFunction is exactly one pointer wide; the tables
// below rely on that too.
static_assert(offsetof(PF_InteractCallbacks, abort) == 24);
static_assert(offsetof(PF_InteractCallbacks, progress) == 32);
static_assert(offsetof(PF_InteractCallbacks, register_ui) == 40);
static_assert(offsetof(PF_InteractCallbacks, checkout_layer_audio) == 48);
static_assert(offsetof(PF_InteractCallbacks, checkin_layer_audio) == 56);
static_assert(offsetof(PF_InteractCallbacks, get_audio_data) == 64);
static_assert(offsetof(PF_InteractCallbacks, reserved_str) == 72);
// The nine function slots end at 72 and three reserved pointers at 96. The ten pointers from here
// run to 176, the size of the table.
static_assert(offsetof(PF_InteractCallbacks, reserved) == 96);

// PF_UtilCallbacks
static_assert(sizeof(PF_UtilCallbacks) == 552 && alignof(PF_UtilCallbacks) == 8);
// Slots follow at steps of 8 from here to app at 200, so an offset in this stretch is the slot's
// position times 8: copy has eight slots before it, 8 * 8 = 64.
static_assert(offsetof(PF_UtilCallbacks, begin_sampling) == 0);
static_assert(offsetof(PF_UtilCallbacks, subpixel_sample) == 8);
static_assert(offsetof(PF_UtilCallbacks, area_sample) == 16);
// Declared as void* and not as a function pointer, but of the same width, so it holds its place in
// the sequence.
static_assert(offsetof(PF_UtilCallbacks, get_batch_func_is_deprecated) == 24);
static_assert(offsetof(PF_UtilCallbacks, end_sampling) == 32);
static_assert(offsetof(PF_UtilCallbacks, composite_rect) == 40);
static_assert(offsetof(PF_UtilCallbacks, blend) == 48);
static_assert(offsetof(PF_UtilCallbacks, convolve) == 56);
static_assert(offsetof(PF_UtilCallbacks, copy) == 64);
static_assert(offsetof(PF_UtilCallbacks, fill) == 72);
static_assert(offsetof(PF_UtilCallbacks, gaussian_kernel) == 80);
static_assert(offsetof(PF_UtilCallbacks, iterate) == 88);
static_assert(offsetof(PF_UtilCallbacks, premultiply) == 96);
static_assert(offsetof(PF_UtilCallbacks, premultiply_color) == 104);
static_assert(offsetof(PF_UtilCallbacks, new_world) == 112);
static_assert(offsetof(PF_UtilCallbacks, dispose_world) == 120);
static_assert(offsetof(PF_UtilCallbacks, iterate_origin) == 128);
static_assert(offsetof(PF_UtilCallbacks, iterate_lut) == 136);
static_assert(offsetof(PF_UtilCallbacks, transfer_rect) == 144);
static_assert(offsetof(PF_UtilCallbacks, transform_world) == 152);
static_assert(offsetof(PF_UtilCallbacks, host_new_handle) == 160);
static_assert(offsetof(PF_UtilCallbacks, host_lock_handle) == 168);
static_assert(offsetof(PF_UtilCallbacks, host_unlock_handle) == 176);
static_assert(offsetof(PF_UtilCallbacks, host_dispose_handle) == 184);
static_assert(offsetof(PF_UtilCallbacks, get_callback_addr) == 192);
static_assert(offsetof(PF_UtilCallbacks, app) == 200);
// 26 slots of 8 bytes come before the embedded table, and its own 160 bytes carry colorCB to 368.
static_assert(offsetof(PF_UtilCallbacks, ansi) == 208);
static_assert(offsetof(PF_UtilCallbacks, colorCB) == 368);
// 368 + 64 for the embedded colour table. The steps of 8 resume here for 14 slots, up to reserved
// at 544.
static_assert(offsetof(PF_UtilCallbacks, get_platform_data) == 432);
// The size and resize calls stand apart from the other four handle calls at 160 to 184.
// PF_HandleSuite1 keeps all six together, so it cannot be laid over any part of this table.
static_assert(offsetof(PF_UtilCallbacks, host_get_handle_size) == 440);
static_assert(offsetof(PF_UtilCallbacks, iterate_origin_non_clip_src) == 448);
static_assert(offsetof(PF_UtilCallbacks, iterate_generic) == 456);
static_assert(offsetof(PF_UtilCallbacks, host_resize_handle) == 464);
static_assert(offsetof(PF_UtilCallbacks, subpixel_sample16) == 472);
static_assert(offsetof(PF_UtilCallbacks, area_sample16) == 480);
static_assert(offsetof(PF_UtilCallbacks, fill16) == 488);
static_assert(offsetof(PF_UtilCallbacks, premultiply_color16) == 496);
static_assert(offsetof(PF_UtilCallbacks, iterate16) == 504);
static_assert(offsetof(PF_UtilCallbacks, iterate_origin16) == 512);
static_assert(offsetof(PF_UtilCallbacks, iterate_origin_non_clip_src16) == 520);
static_assert(offsetof(PF_UtilCallbacks, get_pixel_data8) == 528);
static_assert(offsetof(PF_UtilCallbacks, get_pixel_data16) == 536);
// One A_long ends at 548, and 4 bytes of tail padding give 552.
static_assert(offsetof(PF_UtilCallbacks, reserved) == 544);

// PF_ANSICallbacks
static_assert(sizeof(PF_ANSICallbacks) == 160 && alignof(PF_ANSICallbacks) == 8);
// Entries such as atan and atan2 have the same type, so swapping them in the struct would compile
// without complaint if their offsets were not checked.
static_assert(offsetof(PF_ANSICallbacks, atan) == 0);
static_assert(offsetof(PF_ANSICallbacks, atan2) == 8);
static_assert(offsetof(PF_ANSICallbacks, ceil) == 16);
static_assert(offsetof(PF_ANSICallbacks, cos) == 24);
static_assert(offsetof(PF_ANSICallbacks, exp) == 32);
static_assert(offsetof(PF_ANSICallbacks, fabs) == 40);
static_assert(offsetof(PF_ANSICallbacks, floor) == 48);
static_assert(offsetof(PF_ANSICallbacks, fmod) == 56);
static_assert(offsetof(PF_ANSICallbacks, hypot) == 64);
static_assert(offsetof(PF_ANSICallbacks, log) == 72);
static_assert(offsetof(PF_ANSICallbacks, log10) == 80);
static_assert(offsetof(PF_ANSICallbacks, pow) == 88);
static_assert(offsetof(PF_ANSICallbacks, sin) == 96);
static_assert(offsetof(PF_ANSICallbacks, sqrt) == 104);
static_assert(offsetof(PF_ANSICallbacks, tan) == 112);
// Fifteen math slots come first, 15 * 8 = 120.
static_assert(offsetof(PF_ANSICallbacks, sprintf) == 120);
static_assert(offsetof(PF_ANSICallbacks, strcpy) == 128);
static_assert(offsetof(PF_ANSICallbacks, asin) == 136);
static_assert(offsetof(PF_ANSICallbacks, acos) == 144);
// Nineteen pointers end at 152, and the 4-byte integer with 4 bytes of padding makes 160. Without
// this spare member the table would shrink to 152 and colorCB in PF_UtilCallbacks would move back
// to 360.
static_assert(offsetof(PF_ANSICallbacks, unused_longA) == 152);

// PF_LayerDef
static_assert(sizeof(PF_LayerDef) == 120 && alignof(PF_LayerDef) == 8);
static_assert(offsetof(PF_LayerDef, reserved0) == 0);
static_assert(offsetof(PF_LayerDef, reserved1) == 8);
static_assert(offsetof(PF_LayerDef, world_flags) == 16);
// The 8 bytes from 16 hold world_flags and the padding that the pixel pointer's alignment asks for
// after it.
static_assert(offsetof(PF_LayerDef, data) == 24);
// A row can be longer than its visible pixels, so code has to step from row to row by rowbytes and
// not by width times the pixel size.
static_assert(offsetof(PF_LayerDef, rowbytes) == 32);
static_assert(offsetof(PF_LayerDef, width) == 36);
static_assert(offsetof(PF_LayerDef, height) == 40);
static_assert(offsetof(PF_LayerDef, extent_hint) == 44);
// The rectangle's 16 bytes from 44 end at 60, and 4 bytes of padding follow before this member.
static_assert(offsetof(PF_LayerDef, platform_ref) == 64);
static_assert(offsetof(PF_LayerDef, reserved_long1) == 72);
static_assert(offsetof(PF_LayerDef, reserved_long4) == 80);
static_assert(offsetof(PF_LayerDef, pix_aspect_ratio) == 88);
static_assert(offsetof(PF_LayerDef, reserved_long2) == 96);
static_assert(offsetof(PF_LayerDef, origin_x) == 104);
static_assert(offsetof(PF_LayerDef, origin_y) == 108);
static_assert(offsetof(PF_LayerDef, reserved_long3) == 112);
// Ends at 120, already a multiple of 8, so there is no tail padding.
static_assert(offsetof(PF_LayerDef, dephault) == 116);

// PF_ParamDef
static_assert(sizeof(PF_ParamDef) == 176 && alignof(PF_ParamDef) == 8);
static_assert(offsetof(PF_ParamDef, uu) == 0);
static_assert(offsetof(PF_ParamDef, ui_flags) == 4);
static_assert(offsetof(PF_ParamDef, ui_width) == 8);
static_assert(offsetof(PF_ParamDef, ui_height) == 10);
// ui_width and ui_height are 2 bytes each and together fill 8 to 12.
static_assert(offsetof(PF_ParamDef, param_type) == 12);
static_assert(offsetof(PF_ParamDef, name) == 16);
// name spans 32 bytes, 16 to 48, so text copied into it can have at most 31 characters besides its
// terminating null.
static_assert(offsetof(PF_ParamDef, flags) == 48);
static_assert(offsetof(PF_ParamDef, unused) == 52);
// 56 is a multiple of 8, as the pointers in the union require, and 56 + 120 gives the record's
// 176.
static_assert(offsetof(PF_ParamDef, u) == 56);

// PF_ParamDef::uu
static_assert(sizeof(decltype(PF_ParamDef::uu)) == 4 && alignof(decltype(PF_ParamDef::uu)) == 4);
static_assert(offsetof(decltype(PF_ParamDef::uu), id) == 0);
// Both members start at 0, so writing one overwrites the other: the 4 bytes hold either an id or
// change flags.
static_assert(offsetof(decltype(PF_ParamDef::uu), change_flags) == 0);

// PF_ParamDefUnion
static_assert(sizeof(PF_ParamDefUnion) == 120 && alignof(PF_ParamDefUnion) == 8);
// All payloads start at 0, so param_type has to be known before one is read; PF_Param_POPUP goes
// with pd, for example. The layer record, at 120 bytes, sets the size of the union, and the next
// largest is fd with 92.
static_assert(offsetof(PF_ParamDefUnion, ld) == 0);
static_assert(offsetof(PF_ParamDefUnion, sd) == 0);
static_assert(offsetof(PF_ParamDefUnion, fd) == 0);
static_assert(offsetof(PF_ParamDefUnion, ad) == 0);
static_assert(offsetof(PF_ParamDefUnion, bd) == 0);
static_assert(offsetof(PF_ParamDefUnion, cd) == 0);
static_assert(offsetof(PF_ParamDefUnion, td) == 0);
static_assert(offsetof(PF_ParamDefUnion, pd) == 0);
static_assert(offsetof(PF_ParamDefUnion, fs_d) == 0);
static_assert(offsetof(PF_ParamDefUnion, arb_d) == 0);
static_assert(offsetof(PF_ParamDefUnion, path_d) == 0);
static_assert(offsetof(PF_ParamDefUnion, button_d) == 0);
static_assert(offsetof(PF_ParamDefUnion, point3d_d) == 0);

// PF_SliderDef
static_assert(sizeof(PF_SliderDef) == 88 && alignof(PF_SliderDef) == 4);
static_assert(offsetof(PF_SliderDef, value) == 0);
static_assert(offsetof(PF_SliderDef, value_str) == 4);
// 4 bytes of value and 32 of value_str lead to 36, and 32 more for value_desc lead to valid_min at
// 68.
static_assert(offsetof(PF_SliderDef, value_desc) == 36);
static_assert(offsetof(PF_SliderDef, valid_min) == 68);
static_assert(offsetof(PF_SliderDef, valid_max) == 72);
static_assert(offsetof(PF_SliderDef, slider_min) == 76);
static_assert(offsetof(PF_SliderDef, slider_max) == 80);
// Last of five 4-byte values that start at 68: 68 + 5 * 4 = 88. No member is wider than 4 bytes,
// so neither is the alignment.
static_assert(offsetof(PF_SliderDef, dephault) == 84);

// PF_FixedSliderDef
static_assert(sizeof(PF_FixedSliderDef) == 92 && alignof(PF_FixedSliderDef) == 4);
// The offsets equal those of PF_SliderDef as far as dephault. Reading one record as the other
// would therefore find plausible fields with the wrong meaning, and only param_type tells them
// apart.
static_assert(offsetof(PF_FixedSliderDef, value) == 0);
static_assert(offsetof(PF_FixedSliderDef, value_str) == 4);
static_assert(offsetof(PF_FixedSliderDef, value_desc) == 36);
static_assert(offsetof(PF_FixedSliderDef, valid_min) == 68);
static_assert(offsetof(PF_FixedSliderDef, valid_max) == 72);
static_assert(offsetof(PF_FixedSliderDef, slider_min) == 76);
static_assert(offsetof(PF_FixedSliderDef, slider_max) == 80);
static_assert(offsetof(PF_FixedSliderDef, dephault) == 84);
static_assert(offsetof(PF_FixedSliderDef, precision) == 88);
// precision and display_flags take 2 bytes each and close the record at 92.
static_assert(offsetof(PF_FixedSliderDef, display_flags) == 90);

// PF_FloatSliderDef
static_assert(sizeof(PF_FloatSliderDef) == 88 && alignof(PF_FloatSliderDef) == 8);
static_assert(offsetof(PF_FloatSliderDef, value) == 0);
// value and phase are 8 bytes wide, which gives this record an alignment of 8 where the other two
// sliders have 4.
static_assert(offsetof(PF_FloatSliderDef, phase) == 8);
static_assert(offsetof(PF_FloatSliderDef, value_desc) == 16);
// The limits and the default are 4 bytes wide while value has 8. A fraction such as 0.1 is rounded
// differently in the two widths, so comparing value with a limit for equality can fail.
static_assert(offsetof(PF_FloatSliderDef, valid_min) == 48);
static_assert(offsetof(PF_FloatSliderDef, valid_max) == 52);
static_assert(offsetof(PF_FloatSliderDef, slider_min) == 56);
static_assert(offsetof(PF_FloatSliderDef, slider_max) == 60);
static_assert(offsetof(PF_FloatSliderDef, dephault) == 64);
static_assert(offsetof(PF_FloatSliderDef, precision) == 68);
static_assert(offsetof(PF_FloatSliderDef, display_flags) == 70);
static_assert(offsetof(PF_FloatSliderDef, fs_flags) == 72);
static_assert(offsetof(PF_FloatSliderDef, curve_tolerance) == 76);
static_assert(offsetof(PF_FloatSliderDef, useExponent) == 80);
// useExponent and its padding fill 80 to 84, and this member ends the record at 88.
static_assert(offsetof(PF_FloatSliderDef, exponent) == 84);

// PF_PopupDef
static_assert(sizeof(PF_PopupDef) == 16 && alignof(PF_PopupDef) == 8);
static_assert(offsetof(PF_PopupDef, value) == 0);
static_assert(offsetof(PF_PopupDef, num_choices) == 4);
// num_choices and dephault, 2 bytes each, fill the space between value and the pointer at 8.
static_assert(offsetof(PF_PopupDef, dephault) == 6);
static_assert(offsetof(PF_PopupDef, u) == 8);

// PF_PopupDef::u
static_assert(sizeof(decltype(PF_PopupDef::u)) == 8 && alignof(decltype(PF_PopupDef::u)) == 8);
// The record keeps an address and not the text of the choices, so copying a PF_PopupDef copies no
// characters.
static_assert(offsetof(decltype(PF_PopupDef::u), namesptr) == 0);

// PF_CheckBoxDef
static_assert(sizeof(PF_CheckBoxDef) == 16 && alignof(PF_CheckBoxDef) == 8);
static_assert(offsetof(PF_CheckBoxDef, value) == 0);
// The default is 1 byte wide here, 2 in PF_PopupDef and 4 in the sliders, so it has to be set
// through the union member that fits the parameter type.
static_assert(offsetof(PF_CheckBoxDef, dephault) == 4);
static_assert(offsetof(PF_CheckBoxDef, reserved) == 5);
// dephault, reserved and these 2 bytes fill 4 to 8, so the pointer union follows without hidden
// padding.
static_assert(offsetof(PF_CheckBoxDef, reserved1) == 6);
static_assert(offsetof(PF_CheckBoxDef, u) == 8);

// PF_CheckBoxDef::u
static_assert(sizeof(decltype(PF_CheckBoxDef::u)) == 8 &&
              alignof(decltype(PF_CheckBoxDef::u)) == 8);
static_assert(offsetof(decltype(PF_CheckBoxDef::u), nameptr) == 0);

// PF_RenderRequest
static_assert(sizeof(PF_RenderRequest) == 44 && alignof(PF_RenderRequest) == 4);
static_assert(offsetof(PF_RenderRequest, rect) == 0);
static_assert(offsetof(PF_RenderRequest, field) == 16);
static_assert(offsetof(PF_RenderRequest, channel_mask) == 20);
static_assert(offsetof(PF_RenderRequest, preserve_rgb_of_zero_alpha) == 24);
// The one-byte flag at 24 and this 3-byte filler bring reserved to 28 with no padding left to the
// compiler.
static_assert(offsetof(PF_RenderRequest, unused) == 25);
// 28 + 4 * 4 = 44. Nothing in the record is wider than 4 bytes, so 44 is not rounded up to 48, and
// bitdepth can follow directly in both input records.
static_assert(offsetof(PF_RenderRequest, reserved) == 28);

// PF_CheckoutResult
static_assert(sizeof(PF_CheckoutResult) == 76 && alignof(PF_CheckoutResult) == 4);
static_assert(offsetof(PF_CheckoutResult, result_rect) == 0);
static_assert(offsetof(PF_CheckoutResult, max_result_rect) == 16);
static_assert(offsetof(PF_CheckoutResult, par) == 32);
static_assert(offsetof(PF_CheckoutResult, solid) == 40);
// Three filler bytes after the flag at 40 take ref_width to 44.
static_assert(offsetof(PF_CheckoutResult, reservedB) == 41);
static_assert(offsetof(PF_CheckoutResult, ref_width) == 44);
static_assert(offsetof(PF_CheckoutResult, ref_height) == 48);
// Six A_long values end the record at 52 + 24 = 76.
static_assert(offsetof(PF_CheckoutResult, reserved) == 52);

// PF_PreRenderInput
static_assert(sizeof(PF_PreRenderInput) == 64 && alignof(PF_PreRenderInput) == 8);
static_assert(offsetof(PF_PreRenderInput, output_request) == 0);
static_assert(offsetof(PF_PreRenderInput, bitdepth) == 44);
// bitdepth ends at 46, and 2 bytes of padding align the pointer.
static_assert(offsetof(PF_PreRenderInput, gpu_data) == 48);
static_assert(offsetof(PF_PreRenderInput, what_gpu) == 56);
static_assert(offsetof(PF_PreRenderInput, device_index) == 60);

// PF_PreRenderOutput
static_assert(sizeof(PF_PreRenderOutput) == 56 && alignof(PF_PreRenderOutput) == 8);
static_assert(offsetof(PF_PreRenderOutput, result_rect) == 0);
static_assert(offsetof(PF_PreRenderOutput, max_result_rect) == 16);
static_assert(offsetof(PF_PreRenderOutput, solid) == 32);
static_assert(offsetof(PF_PreRenderOutput, reserved) == 33);
// Needs a flags type with an alignment of at most 2. A 4-byte type would move to 36 but still end
// at 40, leaving the later offsets and the size of 56 unchanged, so no other check here would
// catch it.
static_assert(offsetof(PF_PreRenderOutput, flags) == 34);
static_assert(offsetof(PF_PreRenderOutput, pre_render_data) == 40);
static_assert(offsetof(PF_PreRenderOutput, delete_pre_render_data_func) == 48);

// PF_PreRenderCallbacks
static_assert(sizeof(PF_PreRenderCallbacks) == 16 && alignof(PF_PreRenderCallbacks) == 8);
static_assert(offsetof(PF_PreRenderCallbacks, checkout_layer) == 0);
static_assert(offsetof(PF_PreRenderCallbacks, GuidMixInPtr) == 8);

// PF_PreRenderExtra
static_assert(sizeof(PF_PreRenderExtra) == 24 && alignof(PF_PreRenderExtra) == 8);
// The members are plain pointers, so the layout of this record does not depend on the sizes of the
// records it points to; those have their own checks.
static_assert(offsetof(PF_PreRenderExtra, input) == 0);
static_assert(offsetof(PF_PreRenderExtra, output) == 8);
static_assert(offsetof(PF_PreRenderExtra, cb) == 16);

// PF_SmartRenderInput
static_assert(sizeof(PF_SmartRenderInput) == 72 && alignof(PF_SmartRenderInput) == 8);
static_assert(offsetof(PF_SmartRenderInput, output_request) == 0);
static_assert(offsetof(PF_SmartRenderInput, bitdepth) == 44);
// Takes the place that gpu_data has in PF_PreRenderInput. gpu_data and the two members after it
// therefore lie 8 bytes further on here, at 56, 64 and 68.
static_assert(offsetof(PF_SmartRenderInput, pre_render_data) == 48);
static_assert(offsetof(PF_SmartRenderInput, gpu_data) == 56);
static_assert(offsetof(PF_SmartRenderInput, what_gpu) == 64);
static_assert(offsetof(PF_SmartRenderInput, device_index) == 68);

// PF_SmartRenderCallbacks
static_assert(sizeof(PF_SmartRenderCallbacks) == 24 && alignof(PF_SmartRenderCallbacks) == 8);
static_assert(offsetof(PF_SmartRenderCallbacks, checkout_layer_pixels) == 0);
static_assert(offsetof(PF_SmartRenderCallbacks, checkin_layer_pixels) == 8);
static_assert(offsetof(PF_SmartRenderCallbacks, checkout_output) == 16);

// PF_SmartRenderExtra
static_assert(sizeof(PF_SmartRenderExtra) == 16 && alignof(PF_SmartRenderExtra) == 8);
static_assert(offsetof(PF_SmartRenderExtra, input) == 0);
// cb is the second pointer here but the third in PF_PreRenderExtra, at 16, so an extra record has
// to be read as the type that belongs to the command.
static_assert(offsetof(PF_SmartRenderExtra, cb) == 8);

// SPBasicSuite
static_assert(sizeof(SPBasicSuite) == 56 && alignof(SPBasicSuite) == 8);
// The suites checked below are obtained through this entry, so a shift in this table would affect
// every one of them.
static_assert(offsetof(SPBasicSuite, AcquireSuite) == 0);
static_assert(offsetof(SPBasicSuite, ReleaseSuite) == 8);
static_assert(offsetof(SPBasicSuite, IsEqual) == 16);
static_assert(offsetof(SPBasicSuite, AllocateBlock) == 24);
static_assert(offsetof(SPBasicSuite, FreeBlock) == 32);
static_assert(offsetof(SPBasicSuite, ReallocateBlock) == 40);
static_assert(offsetof(SPBasicSuite, Undefined) == 48);

// PF_ANSICallbacksSuite1
static_assert(sizeof(PF_ANSICallbacksSuite1) == 152 && alignof(PF_ANSICallbacksSuite1) == 8);
// The offsets are those of PF_ANSICallbacks. Only the spare integer at the end is absent, which
// makes this table 152 bytes and not 160.
static_assert(offsetof(PF_ANSICallbacksSuite1, atan) == 0);
static_assert(offsetof(PF_ANSICallbacksSuite1, atan2) == 8);
static_assert(offsetof(PF_ANSICallbacksSuite1, ceil) == 16);
static_assert(offsetof(PF_ANSICallbacksSuite1, cos) == 24);
static_assert(offsetof(PF_ANSICallbacksSuite1, exp) == 32);
static_assert(offsetof(PF_ANSICallbacksSuite1, fabs) == 40);
static_assert(offsetof(PF_ANSICallbacksSuite1, floor) == 48);
static_assert(offsetof(PF_ANSICallbacksSuite1, fmod) == 56);
static_assert(offsetof(PF_ANSICallbacksSuite1, hypot) == 64);
static_assert(offsetof(PF_ANSICallbacksSuite1, log) == 72);
static_assert(offsetof(PF_ANSICallbacksSuite1, log10) == 80);
static_assert(offsetof(PF_ANSICallbacksSuite1, pow) == 88);
static_assert(offsetof(PF_ANSICallbacksSuite1, sin) == 96);
static_assert(offsetof(PF_ANSICallbacksSuite1, sqrt) == 104);
static_assert(offsetof(PF_ANSICallbacksSuite1, tan) == 112);
static_assert(offsetof(PF_ANSICallbacksSuite1, sprintf) == 120);
static_assert(offsetof(PF_ANSICallbacksSuite1, strcpy) == 128);
static_assert(offsetof(PF_ANSICallbacksSuite1, asin) == 136);
static_assert(offsetof(PF_ANSICallbacksSuite1, acos) == 144);

// PF_HandleSuite1
static_assert(sizeof(PF_HandleSuite1) == 48 && alignof(PF_HandleSuite1) == 8);
static_assert(offsetof(PF_HandleSuite1, host_new_handle) == 0);
static_assert(offsetof(PF_HandleSuite1, host_lock_handle) == 8);
static_assert(offsetof(PF_HandleSuite1, host_unlock_handle) == 16);
static_assert(offsetof(PF_HandleSuite1, host_dispose_handle) == 24);
static_assert(offsetof(PF_HandleSuite1, host_get_handle_size) == 32);
static_assert(offsetof(PF_HandleSuite1, host_resize_handle) == 40);

// AEGP_PFInterfaceSuite1
static_assert(sizeof(AEGP_PFInterfaceSuite1) == 40 && alignof(AEGP_PFInterfaceSuite1) == 8);
static_assert(offsetof(AEGP_PFInterfaceSuite1, AEGP_GetEffectLayer) == 0);
// UpdateParamsUI calls this slot. An error of one position would call a neighbouring function with
// arguments meant for this one.
static_assert(offsetof(AEGP_PFInterfaceSuite1, AEGP_GetNewEffectForEffect) == 8);
static_assert(offsetof(AEGP_PFInterfaceSuite1, AEGP_ConvertEffectToCompTime) == 16);
static_assert(offsetof(AEGP_PFInterfaceSuite1, AEGP_GetEffectCamera) == 24);
static_assert(offsetof(AEGP_PFInterfaceSuite1, AEGP_GetEffectCameraMatrix) == 32);

// AEGP_EffectSuite3
static_assert(sizeof(AEGP_EffectSuite3) == 136 && alignof(AEGP_EffectSuite3) == 8);
static_assert(offsetof(AEGP_EffectSuite3, AEGP_GetLayerNumEffects) == 0);
static_assert(offsetof(AEGP_EffectSuite3, AEGP_GetLayerEffectByIndex) == 8);
static_assert(offsetof(AEGP_EffectSuite3, AEGP_GetInstalledKeyFromLayerEffect) == 16);
static_assert(offsetof(AEGP_EffectSuite3, AEGP_GetEffectParamUnionByIndex) == 24);
static_assert(offsetof(AEGP_EffectSuite3, AEGP_GetEffectFlags) == 32);
static_assert(offsetof(AEGP_EffectSuite3, AEGP_SetEffectFlags) == 40);
static_assert(offsetof(AEGP_EffectSuite3, AEGP_ReorderEffect) == 48);
static_assert(offsetof(AEGP_EffectSuite3, AEGP_EffectCallGeneric) == 56);
// DisposeEffect in UpdateParamsUI ends up here, after eight slots: 8 * 8 = 64. The layout belongs
// to one version of the suite, so the struct and the version requested from the host have to
// change together.
static_assert(offsetof(AEGP_EffectSuite3, AEGP_DisposeEffect) == 64);
static_assert(offsetof(AEGP_EffectSuite3, AEGP_ApplyEffect) == 72);
static_assert(offsetof(AEGP_EffectSuite3, AEGP_DeleteLayerEffect) == 80);
static_assert(offsetof(AEGP_EffectSuite3, AEGP_GetNumInstalledEffects) == 88);
static_assert(offsetof(AEGP_EffectSuite3, AEGP_GetNextInstalledEffect) == 96);
static_assert(offsetof(AEGP_EffectSuite3, AEGP_GetEffectName) == 104);
static_assert(offsetof(AEGP_EffectSuite3, AEGP_GetEffectMatchName) == 112);
static_assert(offsetof(AEGP_EffectSuite3, AEGP_GetEffectCategory) == 120);
// The seventeenth slot, 128 + 8 = 136.
static_assert(offsetof(AEGP_EffectSuite3, AEGP_DuplicateEffect) == 128);

// AEGP_StreamSuite2
static_assert(sizeof(AEGP_StreamSuite2) == 176 && alignof(AEGP_StreamSuite2) == 8);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_IsStreamLegal) == 0);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_CanVaryOverTime) == 8);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_GetValidInterpolations) == 16);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_GetNewLayerStream) == 24);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_GetEffectNumParamStreams) == 32);
// The caller owns the stream reference it gets from this call and gives it back through
// AEGP_DisposeStream at 56.
static_assert(offsetof(AEGP_StreamSuite2, AEGP_GetNewEffectStreamByIndex) == 40);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_GetNewMaskStream) == 48);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_DisposeStream) == 56);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_GetStreamName) == 64);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_GetStreamUnitsText) == 72);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_GetStreamProperties) == 80);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_IsStreamTimevarying) == 88);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_GetStreamType) == 96);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_GetNewStreamValue) == 104);
// Releases what AEGP_GetNewStreamValue hands out; disposing of the stream itself is a separate
// call.
static_assert(offsetof(AEGP_StreamSuite2, AEGP_DisposeStreamValue) == 112);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_SetStreamValue) == 120);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_GetLayerStreamValue) == 128);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_GetExpressionState) == 136);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_SetExpressionState) == 144);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_GetExpression) == 152);
static_assert(offsetof(AEGP_StreamSuite2, AEGP_SetExpression) == 160);
// The twenty-second slot, 168 + 8 = 176.
static_assert(offsetof(AEGP_StreamSuite2, AEGP_DuplicateStreamRef) == 168);

// AEGP_DynamicStreamSuite3
static_assert(sizeof(AEGP_DynamicStreamSuite3) == 144 && alignof(AEGP_DynamicStreamSuite3) == 8);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_GetNewStreamRefForLayer) == 0);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_GetStreamDepth) == 8);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_GetStreamGroupingType) == 16);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_GetNumStreamsInGroup) == 24);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_GetDynamicStreamFlags) == 32);
// Changes one flag per call, such as AEGP_DynStreamFlag_HIDDEN, while the getter before it reports
// the whole set.
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_SetDynamicStreamFlag) == 40);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_GetNewStreamRefByIndex) == 48);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_GetNewStreamRefByMatchname) == 56);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_DeleteStream) == 64);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_ReorderStream) == 72);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_DuplicateStream) == 80);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_SetStreamName) == 88);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_CanAddStream) == 96);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_AddStream) == 104);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_GetMatchName) == 112);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_GetNewParentStreamRef) == 120);
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_GetStreamIsModified) == 128);
// The eighteenth slot, 136 + 8 = 144.
static_assert(offsetof(AEGP_DynamicStreamSuite3, AEGP_GetStreamIndexInParent) == 136);

// PF_Pixel
static_assert(sizeof(PF_Pixel) == 4 && alignof(PF_Pixel) == 1);
// Alpha comes first, so code that takes the bytes for RGBA or BGRA would mix up the channels.
static_assert(offsetof(PF_Pixel, alpha) == 0);
static_assert(offsetof(PF_Pixel, red) == 1);
static_assert(offsetof(PF_Pixel, green) == 2);
static_assert(offsetof(PF_Pixel, blue) == 3);

// PF_Pixel16
static_assert(sizeof(PF_Pixel16) == 8 && alignof(PF_Pixel16) == 2);
// The same channel order at 2 bytes each. The largest value, PF_MAX_CHAN16 or 32768, fits an
// unsigned 16-bit channel but not a signed one.
static_assert(offsetof(PF_Pixel16, alpha) == 0);
static_assert(offsetof(PF_Pixel16, red) == 2);
static_assert(offsetof(PF_Pixel16, green) == 4);
static_assert(offsetof(PF_Pixel16, blue) == 6);

// PF_PixelFloat
static_assert(sizeof(PF_PixelFloat) == 16 && alignof(PF_PixelFloat) == 4);
// With 16 bytes to a pixel, pixel 3 of a row starts at byte 48.
static_assert(offsetof(PF_PixelFloat, alpha) == 0);
static_assert(offsetof(PF_PixelFloat, red) == 4);
static_assert(offsetof(PF_PixelFloat, green) == 8);
static_assert(offsetof(PF_PixelFloat, blue) == 12);

// PF_RationalScale
static_assert(sizeof(PF_RationalScale) == 8 && alignof(PF_RationalScale) == 4);
// Divide num by den in floating point: 1/2 in integer arithmetic is 0.
static_assert(offsetof(PF_RationalScale, num) == 0);
static_assert(offsetof(PF_RationalScale, den) == 4);

// PF_LRect
static_assert(sizeof(PF_LRect) == 16 && alignof(PF_LRect) == 4);
// Edges are stored, not a size: the width is right - left, and the rectangle is empty when right
// is not greater than left.
static_assert(offsetof(PF_LRect, left) == 0);
static_assert(offsetof(PF_LRect, top) == 4);
static_assert(offsetof(PF_LRect, right) == 8);
static_assert(offsetof(PF_LRect, bottom) == 12);

// PF_SoundWorld
static_assert(sizeof(PF_SoundWorld) == 32 && alignof(PF_SoundWorld) == 8);
static_assert(offsetof(PF_SoundWorld, fi) == 0);
static_assert(offsetof(PF_SoundWorld, num_samples) == 16);
// num_samples ends at 20, and 4 bytes of padding align the pointer, which ends the record at 32.
static_assert(offsetof(PF_SoundWorld, dataP) == 24);

// The strcpy the module calls while adding parameters, from the start of PF_UtilCallbacks.
static_assert(offsetof(PF_UtilCallbacks, ansi) + offsetof(PF_ANSICallbacks, strcpy) == 336);
