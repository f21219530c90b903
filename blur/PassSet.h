// The four masked passes a frame runs, chosen once per frame: the plain reference forms, or
// faster forms that produce the same bits.
#pragma once

#include <cstdint>

namespace tavik {

using CurrentPassFn = void (*)(const std::uint8_t* mask, const float* source, float* destination,
                               const float* taps, std::int32_t width, std::int32_t height,
                               std::int32_t bandCount, std::int32_t bandStart,
                               std::int32_t radius);
using LegacyPassFn = void (*)(const std::uint8_t* mask, const float* source, float* destination,
                              const float* taps, std::int32_t width, std::int32_t height,
                              std::int32_t columnCount, std::int32_t rowCount,
                              std::int32_t bandStart, std::int32_t radius);

struct PassSet {
  CurrentPassFn currentRow;
  CurrentPassFn currentColumn;
  LegacyPassFn legacyRow;
  LegacyPassFn legacyColumn;
};

// The passes the schedules use.
PassSet SelectPasses();

}  // namespace tavik
