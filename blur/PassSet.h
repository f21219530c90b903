// The four masked passes a frame runs, chosen once per frame: the plain reference forms, or
// faster forms that produce the same bits.
#pragma once

#include <cstdint>

#include "blur/FloatPixelRows.h"

namespace tavik {

using CurrentPassFn = void (*)(const std::uint8_t* mask, const float* source, float* destination,
                               const float* taps, std::int32_t width, std::int32_t height,
                               std::int32_t band_count, std::int32_t band_start,
                               std::int32_t radius);
using CurrentPassToPixelsFn = void (*)(const std::uint8_t* mask, const float* source,
                                       const float* taps, std::int32_t width, std::int32_t height,
                                       std::int32_t band_count, std::int32_t band_start,
                                       std::int32_t radius, const FloatPixelRows& output);
using CurrentPassFromPixelsFn = void (*)(const FloatPixelRows& input, std::uint8_t* mask,
                                         float* spare, float* destination, const float* taps,
                                         std::int32_t width, std::int32_t height,
                                         std::int32_t band_count, std::int32_t band_start,
                                         std::int32_t radius);
using LegacyPassFn = void (*)(const std::uint8_t* mask, const float* source, float* destination,
                              const float* taps, std::int32_t width, std::int32_t height,
                              std::int32_t column_count, std::int32_t row_count,
                              std::int32_t band_start, std::int32_t radius);

struct PassSet {
  CurrentPassFn current_row;
  CurrentPassFn current_column;
  LegacyPassFn legacy_row;
  LegacyPassFn legacy_column;
  CurrentPassToPixelsFn current_row_to_pixels;
  CurrentPassToPixelsFn current_column_to_pixels;
  CurrentPassFromPixelsFn current_row_from_pixels;
};

// Instruction-set levels of the passes, lowest first. The plain forms are the baseline.
enum class PassLevel { PLAIN, AVX2, AVX512 };

// Whether this processor (and its operating system) can run the level.
bool PassLevelSupported(PassLevel level);

// The best level this processor runs. The environment variable TAVIK_PASSES (plain, baseline,
// avx2 or avx512) asks for a level instead; a level the processor lacks gives the best it has
// below it. Read on every call: nothing is cached.
PassLevel SelectPassLevel();

// The passes of a level, or of the best supported level below it.
PassSet PassesFor(PassLevel level);

// "plain", "avx2" or "avx512".
const char* PassLevelName(PassLevel level);

// The passes the schedules use: PassesFor(SelectPassLevel()).
PassSet SelectPasses();

}  // namespace tavik
