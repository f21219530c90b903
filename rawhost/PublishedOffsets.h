// The host's published layout for 64-bit Windows, as plain numbers: record sizes, the offsets of
// the members and slots a host fills or reads, and the few published values it writes or checks,
// typed in from the published tables. Deliberately
// independent of the project's own declarations (hostapi/): a host built on these numbers checks
// that the module works with the published layout, not merely with a layout it shares.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavik::rawhost::published {

// Every slot of a function table is one 8-byte pointer.
constexpr std::size_t SLOT_SIZE = 8;

// PF_LRect, 16 bytes; PF_RationalScale, 8 bytes; PF_SpecVersion, 4 bytes.
constexpr std::size_t RECT_LEFT = 0, RECT_TOP = 4, RECT_RIGHT = 8, RECT_BOTTOM = 12;
constexpr std::size_t RATIONAL_NUM = 0, RATIONAL_DEN = 4;
constexpr std::size_t VERSION_MAJOR = 0, VERSION_MINOR = 2;

// A pixel (PF_Pixel, PF_Pixel16, PF_PixelFloat) is four channels: alpha, red, green, blue.
constexpr std::size_t PIXEL_CHANNELS = 4;

// PF_InData, 408 bytes.
constexpr std::size_t IN_DATA_SIZE = 408;
constexpr std::size_t IN_CHECKOUT_PARAM = 0;  // inter.checkout_param
constexpr std::size_t IN_CHECKIN_PARAM = 8;   // inter.checkin_param
constexpr std::size_t IN_ADD_PARAM = 16;      // inter.add_param
constexpr std::size_t IN_INTER_FUNCTIONS_END = 72;
constexpr std::size_t IN_UTILS = 176;
constexpr std::size_t IN_EFFECT_REF = 184;
constexpr std::size_t IN_QUALITY = 192;
constexpr std::size_t IN_VERSION = 196;  // PF_SpecVersion { A_short major, minor }
constexpr std::size_t IN_NUM_PARAMS = 208;
constexpr std::size_t IN_CURRENT_TIME = 224;
constexpr std::size_t IN_TIME_STEP = 228;
constexpr std::size_t IN_TOTAL_TIME = 232;
constexpr std::size_t IN_LOCAL_TIME_STEP = 236;
constexpr std::size_t IN_TIME_SCALE = 240;
constexpr std::size_t IN_SHUTTER_ANGLE = 248;
constexpr std::size_t IN_WIDTH = 252;
constexpr std::size_t IN_HEIGHT = 256;
constexpr std::size_t IN_EXTENT_HINT = 260;
constexpr std::size_t IN_DOWNSAMPLE_X = 284;
constexpr std::size_t IN_DOWNSAMPLE_Y = 292;
constexpr std::size_t IN_PIXEL_ASPECT_RATIO = 300;
constexpr std::size_t IN_PICA_BASIC = 384;

// PF_OutData, 408 bytes.
constexpr std::size_t OUT_DATA_SIZE = 408;
constexpr std::size_t OUT_MY_VERSION = 0;
constexpr std::size_t OUT_NUM_PARAMS = 48;
constexpr std::size_t OUT_OUT_FLAGS = 96;
constexpr std::size_t OUT_RETURN_MSG = 100;
constexpr std::size_t OUT_RETURN_MSG_SIZE = 256;
constexpr std::size_t OUT_OUT_FLAGS2 = 400;

// PF_UtilCallbacks, 552 bytes: function slots up to `reserved`, but for two data members.
constexpr std::size_t UTIL_SIZE = 552;
constexpr std::size_t UTIL_FUNCTIONS_END = 544;
constexpr std::size_t UTIL_BATCH_FUNC_DATA = 24;          // get_batch_func_is_deprecated
constexpr std::size_t UTIL_ANSI_UNUSED_DATA = 208 + 152;  // ansi.unused_longA
constexpr std::size_t UTIL_COPY = 64;
constexpr std::size_t UTIL_ANSI_STRCPY = 208 + 128;

// PF_LayerDef (a world), 120 bytes.
constexpr std::size_t WORLD_SIZE = 120;
constexpr std::size_t WORLD_FLAGS = 16;
constexpr std::size_t WORLD_DATA = 24;
constexpr std::size_t WORLD_ROWBYTES = 32;
constexpr std::size_t WORLD_WIDTH = 36;
constexpr std::size_t WORLD_HEIGHT = 40;
constexpr std::size_t WORLD_EXTENT_HINT = 44;
constexpr std::size_t WORLD_PIX_ASPECT_RATIO = 88;
constexpr std::int32_t WORLD_FLAG_DEEP = 1;  // PF_WorldFlag_DEEP: 16 bits per channel

// PF_ParamDef, 176 bytes; its union u at 56.
constexpr std::size_t PARAM_SIZE = 176;
constexpr std::size_t PARAM_ID = 0;
constexpr std::size_t PARAM_TYPE = 12;
constexpr std::size_t PARAM_NAME = 16;
constexpr std::size_t PARAM_NAME_SIZE = 32;
constexpr std::size_t PARAM_FLAGS = 48;
constexpr std::size_t PARAM_U = 56;
constexpr std::int32_t PARAM_TYPE_CHECKBOX = 4, PARAM_TYPE_POPUP = 7;
// Offsets inside u, by kind.
constexpr std::size_t SLIDER_VALUE = 0, SLIDER_VALID_MIN = 68, SLIDER_VALID_MAX = 72,
                      SLIDER_SLIDER_MIN = 76, SLIDER_SLIDER_MAX = 80, SLIDER_DEFAULT = 84;
constexpr std::size_t FIXED_PRECISION = 88, FIXED_DISPLAY_FLAGS = 90;  // else as PF_SliderDef
constexpr std::size_t FLOAT_VALUE = 0, FLOAT_VALID_MIN = 48, FLOAT_VALID_MAX = 52,
                      FLOAT_SLIDER_MIN = 56, FLOAT_SLIDER_MAX = 60, FLOAT_DEFAULT = 64,
                      FLOAT_PRECISION = 68, FLOAT_DISPLAY_FLAGS = 70, FLOAT_CURVE_TOLERANCE = 76;
constexpr std::size_t POPUP_VALUE = 0, POPUP_NUM_CHOICES = 4, POPUP_DEFAULT = 6, POPUP_NAMES = 8;
constexpr std::size_t CHECK_BOX_VALUE = 0, CHECK_BOX_DEFAULT = 4, CHECK_BOX_NAME = 8;

// Smart pre-render.
constexpr std::size_t PRE_RENDER_EXTRA_SIZE = 24;
constexpr std::size_t PRE_RENDER_EXTRA_INPUT = 0, PRE_RENDER_EXTRA_OUTPUT = 8,
                      PRE_RENDER_EXTRA_CB = 16;
constexpr std::size_t PRE_RENDER_INPUT_SIZE = 64;
constexpr std::size_t PRE_RENDER_OUTPUT_SIZE = 56;
constexpr std::size_t PRE_RENDER_CALLBACKS_SIZE = 16;  // checkout_layer, GuidMixInPtr
constexpr std::size_t CHECKOUT_LAYER = 0;
constexpr std::size_t REQUEST_RECT = 0;  // PF_RenderRequest at 0 of either input
constexpr std::size_t REQUEST_CHANNEL_MASK = 20;
constexpr std::size_t INPUT_BITDEPTH = 44;
constexpr std::size_t SMART_INPUT_PRE_RENDER_DATA = 48;
constexpr std::size_t PRE_OUT_RESULT_RECT = 0, PRE_OUT_MAX_RESULT_RECT = 16, PRE_OUT_FLAGS = 34,
                      PRE_OUT_PRE_RENDER_DATA = 40;
constexpr std::int16_t RENDER_OUTPUT_FLAG_RETURNS_EXTRA_PIXELS = 1;
constexpr std::size_t CHECKOUT_RESULT_SIZE = 76;
constexpr std::size_t CHECKOUT_RESULT_RECT = 0, CHECKOUT_MAX_RESULT_RECT = 16, CHECKOUT_PAR = 32,
                      CHECKOUT_REF_WIDTH = 44, CHECKOUT_REF_HEIGHT = 48;

// Smart render.
constexpr std::size_t SMART_RENDER_EXTRA_SIZE = 16;
constexpr std::size_t SMART_RENDER_EXTRA_INPUT = 0, SMART_RENDER_EXTRA_CB = 8;
constexpr std::size_t SMART_RENDER_INPUT_SIZE = 72;
constexpr std::size_t SMART_RENDER_CALLBACKS_SIZE = 24;
constexpr std::size_t CHECKOUT_LAYER_PIXELS = 0, CHECKIN_LAYER_PIXELS = 8, CHECKOUT_OUTPUT = 16;

// Suites: the version numbers passed to AcquireSuite, table sizes and the slots a module of this
// kind calls.
constexpr std::int32_t ANSI_SUITE_VERSION = 1, HANDLE_SUITE_VERSION = 2,
                       PF_INTERFACE_SUITE_VERSION = 1, EFFECT_SUITE_VERSION = 3,
                       STREAM_SUITE_VERSION = 7, DYNAMIC_STREAM_SUITE_VERSION = 3;
constexpr std::size_t BASIC_SIZE = 56, BASIC_ACQUIRE = 0, BASIC_RELEASE = 8;
constexpr std::size_t ANSI_SUITE_SIZE = 152, ANSI_SUITE_SPRINTF = 120;
constexpr std::size_t HANDLE_SUITE_SIZE = 48, HANDLE_NEW = 0, HANDLE_LOCK = 8, HANDLE_UNLOCK = 16,
                      HANDLE_DISPOSE = 24;
constexpr std::size_t PF_INTERFACE_SIZE = 40, GET_NEW_EFFECT_FOR_EFFECT = 8;
constexpr std::size_t EFFECT_SUITE_SIZE = 136, DISPOSE_EFFECT = 64;
constexpr std::size_t STREAM_SUITE_SIZE = 176, GET_NEW_EFFECT_STREAM_BY_INDEX = 40,
                      DISPOSE_STREAM = 56;
constexpr std::size_t DYNAMIC_STREAM_SUITE_SIZE = 144, GET_DYNAMIC_STREAM_FLAGS = 32,
                      SET_DYNAMIC_STREAM_FLAG = 40;

}  // namespace tavik::rawhost::published
