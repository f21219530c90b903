// The host's selectors, error codes, flags and version packing, with their published values.
#pragma once

#include "HostSuites.h"
#include "HostTypes.h"

// Names the integers exchanged with the host. Each unnamed enum takes a host typedef as its
// underlying type, so its enumerators convert to that type without a cast, and a value that does
// not fit fails to compile. Flags are single bits to be combined with |, whereas selectors, error
// codes and parameter types are compared whole.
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

enum : PF_WorldFlags {
  PF_WorldFlag_DEEP = 1,  // 16 bits per channel
};

// Largest channel value of a 16-bit world.
constexpr A_long PF_MAX_CHAN16 = 32768;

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

enum : PF_ValueDisplayFlags {
  PF_ValueDisplayFlag_NONE = 0,
  PF_ValueDisplayFlag_PERCENT = 1,
};

enum : PF_OutFlags {
  PF_OutFlag_USE_OUTPUT_EXTENT = 0x40,
  PF_OutFlag_DEEP_COLOR_AWARE = 0x2000000,
  PF_OutFlag_SEND_UPDATE_PARAMS_UI = 0x4000000,
};

enum : PF_OutFlags2 {
  PF_OutFlag2_SUPPORTS_SMART_RENDER = 0x400,
  PF_OutFlag2_FLOAT_COLOR_AWARE = 0x1000,
};

enum : PF_RenderOutputFlags {
  PF_RenderOutputFlag_RETURNS_EXTRA_PIXELS = 1,
};

enum : AEGP_DynStreamFlags {
  AEGP_DynStreamFlag_HIDDEN = 2,
};

// Version packing of my_version: version bits 19-21, subversion 15-18, fix 11-14, stage 9-10,
// build 0-8.
enum : A_long { PF_Stage_DEVELOP = 0 };
// Oversized fields are masked, not rejected: a version of 8 becomes 0. PF_VERSION(2, 3, 1, 0, 5)
// gives 1048576 + 98304 + 2048 + 0 + 5 = 1148933.
constexpr A_u_long PF_VERSION(A_u_long version, A_u_long subversion, A_u_long fix, A_u_long stage,
                              A_u_long build) {
  return ((version & 0x7u) << 19) | ((subversion & 0xFu) << 15) | ((fix & 0xFu) << 11) |
         ((stage & 0x3u) << 9) | (build & 0x1FFu);
}
