// Who the effect is: the one place its name, version and capabilities are written down.
//
// The registration resource (generated at build time by MakePipl), global setup, the string table
// and the about text all read these constants, so the host sees the same identity everywhere.
// The header is also compiled by the build machine's compiler for the generator, so it needs
// nothing beyond the host API declarations and the standard library.
#pragma once

#include <string_view>

#include "TavikHostApi.h"

namespace tavik::identity {

inline constexpr std::string_view NAME = "Tavik Blur";
inline constexpr std::string_view CATEGORY = "Tavik Plug-ins";
inline constexpr std::string_view MATCH_NAME = "Tavik Tavik Blur";
inline constexpr std::string_view ENTRY_POINT = "entryPointFunc";

// First line as the host's effect browser expects it; the second line only shows in the about box.
inline constexpr std::string_view DESCRIPTION =
    "Blur the source while keeping the selected divisions.\n"
    "Transparent pixels part the regions; alpha is never changed.";

inline constexpr int VERSION_MAJOR = 1;
inline constexpr int VERSION_MINOR = 2;
inline constexpr int VERSION_FIX = 0;
inline constexpr A_u_long VERSION =
    PF_VERSION(VERSION_MAJOR, VERSION_MINOR, VERSION_FIX, PF_Stage_DEVELOP, 0);

inline constexpr A_long OUT_FLAGS =
    PF_OutFlag_USE_OUTPUT_EXTENT | PF_OutFlag_DEEP_COLOR_AWARE | PF_OutFlag_SEND_UPDATE_PARAMS_UI;
inline constexpr A_long OUT_FLAGS2 =
    PF_OutFlag2_SUPPORTS_SMART_RENDER | PF_OutFlag2_FLOAT_COLOR_AWARE;

// Versions of the registration format and of the effect interface the module was written for.
inline constexpr A_u_short PIPL_VERSION_MAJOR = 2;
inline constexpr A_u_short PIPL_VERSION_MINOR = 0;
inline constexpr A_u_short EFFECT_SPEC_VERSION_MAJOR = 13;
inline constexpr A_u_short EFFECT_SPEC_VERSION_MINOR = 2;
inline constexpr A_u_short INFO_FLAGS = 0;

// The about text is "<name> v<major>.<minor>.<fix>\r<description>" in the host's 256-byte
// return_msg; one-digit version parts keep its length fixed.
static_assert(VERSION_MAJOR < 10 && VERSION_MINOR < 10 && VERSION_FIX < 10);
static_assert(NAME.size() + sizeof(" v0.0.0\r") - 1 + DESCRIPTION.size() + 1 <=
              (PF_MAX_EFFECT_MSG_LEN + 1));

}  // namespace tavik::identity
