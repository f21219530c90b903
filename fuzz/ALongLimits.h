// The ends of the host's 32-bit integer: the values a host never sends, where sizes, counts and
// times overflow first, mixed into every decoded table.
#pragma once

#include <limits>

#include "TavikHostApi.h"

namespace tavik::fuzz {

constexpr A_long A_LONG_MIN = std::numeric_limits<A_long>::min();
constexpr A_long A_LONG_MAX = std::numeric_limits<A_long>::max();

}  // namespace tavik::fuzz
