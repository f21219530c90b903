// The fast forms of the four masked passes, one set per instruction set. Each takes the same
// arguments as its plain form in blur/MaskedPass.h and writes the same bits. A set may only be
// called on a processor that has its instruction set (see blur/PassSet.h).
#pragma once

#include <cstdint>

namespace tavik {

#define TAVIK_DECLARE_FAST_PASSES(isa)                                                           \
  namespace isa {                                                                                \
  void CurrentRowPass(const std::uint8_t* mask, const float* source, float* destination,         \
                      const float* taps, std::int32_t width, std::int32_t height,                \
                      std::int32_t bandCount, std::int32_t bandStart, std::int32_t radius);      \
  void CurrentColumnPass(const std::uint8_t* mask, const float* source, float* destination,      \
                         const float* taps, std::int32_t width, std::int32_t height,             \
                         std::int32_t bandCount, std::int32_t bandStart, std::int32_t radius);   \
  void LegacyRowPass(const std::uint8_t* mask, const float* source, float* destination,          \
                     const float* taps, std::int32_t width, std::int32_t height,                 \
                     std::int32_t columnCount, std::int32_t rowCount, std::int32_t bandStart,    \
                     std::int32_t radius);                                                       \
  void LegacyColumnPass(const std::uint8_t* mask, const float* source, float* destination,       \
                        const float* taps, std::int32_t width, std::int32_t height,              \
                        std::int32_t columnCount, std::int32_t rowCount, std::int32_t bandStart, \
                        std::int32_t radius);                                                    \
  }

TAVIK_DECLARE_FAST_PASSES(avx512)
TAVIK_DECLARE_FAST_PASSES(avx2)

#undef TAVIK_DECLARE_FAST_PASSES

}  // namespace tavik
