// The 16-bit channel values of image files (0..65535) against the host's 16-bit range
// (0..PF_MAX_CHAN16 = 32768). Both directions round to nearest, so every host value survives a
// trip through a file: ToHost16(ToFile16(h)) == h for h in 0..32768.
#pragma once

#include <cstdint>

namespace tavik::runner {

constexpr std::uint32_t FILE_MAX16 = 65535;
constexpr std::uint32_t HOST_MAX16 = 32768;

constexpr std::uint16_t ToHost16(std::uint16_t file_value) {
  return static_cast<std::uint16_t>((file_value * HOST_MAX16 + (FILE_MAX16 / 2)) / FILE_MAX16);
}

// Host values above 32768 cannot come from a file; they are clamped rather than wrapped.
constexpr std::uint16_t ToFile16(std::uint16_t host_value) {
  const std::uint32_t file_value = (host_value * FILE_MAX16 + HOST_MAX16 / 2) / HOST_MAX16;
  return static_cast<std::uint16_t>(file_value < FILE_MAX16 ? file_value : FILE_MAX16);
}

}  // namespace tavik::runner
