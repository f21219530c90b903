// The host's scalar types and its plain records: rectangles, scales, pixels, worlds, sound worlds
// and parameter definitions, laid out member for member as the host publishes them for 64-bit
// Windows. HostLayout.h asserts every size and offset.
#pragma once

#include <cstdint>

using A_long = std::int32_t;
using A_u_long = std::uint32_t;
using A_short = std::int16_t;
using A_u_short = std::uint16_t;
using A_char = char;
using A_u_char = std::uint8_t;
using A_Boolean = std::uint8_t;
using A_u_longlong = std::uint64_t;
using A_HandleSize = std::uint64_t;
using A_FpLong = double;
using A_FpShort = float;
using A_Err = A_long;

using PF_Boolean = char;
using PF_FpLong = double;
using PF_FpShort = float;
using PF_Fixed = A_long;  // 16.16 fixed point
using PF_Err = A_long;
using PF_Cmd = A_long;
using PF_ParamValue = A_long;
using PF_ParamType = A_long;
using PF_ParamFlags = A_long;
using PF_ParamUIFlags = A_long;
using PF_ParamIndex = A_long;
using PF_ChangeFlags = A_long;
using PF_WorldFlags = A_long;
using PF_Quality = A_long;
using PF_Field = A_long;
using PF_InFlags = A_long;
using PF_ChannelMask = A_long;
using PF_GPU_Framework = A_long;
using PF_OutFlags = A_long;
using PF_OutFlags2 = A_long;
using A_AppID = A_long;
using PF_FSliderFlags = A_u_long;
using PF_Precision = A_short;
using PF_ValueDisplayFlags = A_short;
using PF_RenderOutputFlags = A_short;
using PF_SoundFormat = A_short;
using PF_SoundSampleSize = A_short;
using PF_SoundChannels = A_short;

// The host's opaque reference to one instance of the effect.
struct PF_ProgressInfo;
using PF_ProgPtr = PF_ProgressInfo*;

// A relocatable memory block handed out by "PF Handle Suite".
using PF_Handle = void**;

// The type of every table slot the module never calls: the slot is declared so that the table
// has the host's layout, and is never called through this type.
using UncalledHostFunction = void (*)();

struct PF_SpecVersion {
  A_short major;
  A_short minor;
};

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
using PF_UnionableRect = PF_LRect;

struct PF_Point {
  A_long h;
  A_long v;
};

struct PF_SoundFormatInfo {
  PF_FpLong rateF;
  PF_SoundChannels num_channels;
  PF_SoundFormat format;
  PF_SoundSampleSize sample_size;
};

struct PF_SoundWorld {
  PF_SoundFormatInfo fi;
  A_long num_samples;
  void* dataP;
};

// ---------------------------------------------------------------------------------------------
// Pixels and worlds
// ---------------------------------------------------------------------------------------------
struct PF_Pixel {
  A_u_char alpha;
  A_u_char red;
  A_u_char green;
  A_u_char blue;
};
using PF_Pixel8 = PF_Pixel;

struct PF_Pixel16 {
  A_u_short alpha;
  A_u_short red;
  A_u_short green;
  A_u_short blue;
};

struct PF_PixelFloat {
  PF_FpShort alpha;
  PF_FpShort red;
  PF_FpShort green;
  PF_FpShort blue;
};

using PF_PixelPtr = PF_Pixel*;

struct PF_LayerDef {
  void* reserved0;
  void* reserved1;
  PF_WorldFlags world_flags;
  PF_PixelPtr data;  // pixel (0, 0), whatever the depth
  A_long rowbytes;   // signed distance in bytes from one row to the next
  A_long width;
  A_long height;
  PF_UnionableRect extent_hint;
  void* platform_ref;
  A_long reserved_long1;
  void* reserved_long4;
  PF_RationalScale pix_aspect_ratio;
  void* reserved_long2;
  A_long origin_x;
  A_long origin_y;
  A_long reserved_long3;
  A_long dephault;
};
using PF_EffectWorld = PF_LayerDef;

// ---------------------------------------------------------------------------------------------
// Parameter definitions
// ---------------------------------------------------------------------------------------------
constexpr int PF_MAX_EFFECT_PARAM_NAME_LEN = 31;  // the name member holds one more byte
constexpr int PF_MAX_EFFECT_MSG_LEN = 255;        // return_msg holds one more byte

using PF_ValueDisplayString = A_char[32];

struct PF_SliderDef {
  PF_ParamValue value;
  PF_ValueDisplayString value_str;
  PF_ValueDisplayString value_desc;
  PF_ParamValue valid_min;
  PF_ParamValue valid_max;
  PF_ParamValue slider_min;
  PF_ParamValue slider_max;
  PF_ParamValue dephault;
};

struct PF_FixedSliderDef {
  PF_Fixed value;
  PF_ValueDisplayString value_str;
  PF_ValueDisplayString value_desc;
  PF_Fixed valid_min;
  PF_Fixed valid_max;
  PF_Fixed slider_min;
  PF_Fixed slider_max;
  PF_Fixed dephault;
  PF_Precision precision;
  PF_ValueDisplayFlags display_flags;
};

struct PF_FloatSliderDef {
  PF_FpLong value;
  PF_FpLong phase;
  PF_ValueDisplayString value_desc;
  PF_FpShort valid_min;
  PF_FpShort valid_max;
  PF_FpShort slider_min;
  PF_FpShort slider_max;
  PF_FpShort dephault;
  PF_Precision precision;
  PF_ValueDisplayFlags display_flags;
  PF_FSliderFlags fs_flags;
  PF_FpShort curve_tolerance;
  PF_Boolean useExponent;
  PF_FpShort exponent;
};

struct PF_PopupDef {
  PF_ParamValue value;
  A_short num_choices;
  A_short dephault;
  union {
    const A_char* namesptr;  // choices separated by '|'
  } u;
};

struct PF_CheckBoxDef {
  PF_ParamValue value;
  PF_Boolean dephault;
  A_char reserved;
  A_short reserved1;
  union {
    const A_char* nameptr;  // label beside the box
  } u;
};

// Parameter kinds the module never defines, declared by their size only.
struct PF_AngleDef {
  alignas(8) A_char opaque[16];
};
struct PF_ColorDef {
  A_char opaque[8];
};
struct PF_PointDef {
  A_char opaque[20];
};
struct PF_ArbitraryDef {
  alignas(8) A_char opaque[32];
};
struct PF_PathDef {
  A_char opaque[12];
};
struct PF_ButtonDef {
  alignas(8) A_char opaque[16];
};
struct PF_Point3DDef {
  alignas(8) A_char opaque[64];
};

union PF_ParamDefUnion {
  PF_LayerDef ld;
  PF_SliderDef sd;
  PF_FixedSliderDef fd;
  PF_AngleDef ad;
  PF_CheckBoxDef bd;
  PF_ColorDef cd;
  PF_PointDef td;
  PF_PopupDef pd;
  PF_FloatSliderDef fs_d;
  PF_ArbitraryDef arb_d;
  PF_PathDef path_d;
  PF_ButtonDef button_d;
  PF_Point3DDef point3d_d;
};

struct PF_ParamDef {
  union {
    A_long id;  // persistent id under which projects store the value
    PF_ChangeFlags change_flags;
  } uu;
  PF_ParamUIFlags ui_flags;
  A_short ui_width;
  A_short ui_height;
  PF_ParamType param_type;
  A_char name[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
  PF_ParamFlags flags;
  A_long unused;
  PF_ParamDefUnion u;
};
using PF_ParamDefPtr = PF_ParamDef*;
using PF_ParamList = PF_ParamDef**;
