// The bits of floats and doubles: the exact math builds values from their bits, and the tests and
// tools compare results bit for bit. memcpy is the copy the language defines for this; compilers
// turn it into a plain register move.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace tavik {

template <typename To, typename From>
To BitCast(From from) {
  static_assert(sizeof(To) == sizeof(From), "BitCast needs types of the same size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                "BitCast needs trivially copyable types");
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

inline std::uint32_t BitsOf(float x) { return BitCast<std::uint32_t>(x); }
inline std::uint64_t BitsOf(double x) { return BitCast<std::uint64_t>(x); }
inline float FloatFromBits(std::uint32_t bits) { return BitCast<float>(bits); }
inline double DoubleFromBits(std::uint64_t bits) { return BitCast<double>(bits); }

}  // namespace tavik
