// The registration resource's bytes, as generated at build time from EffectIdentity.h.
//
// The Windows module embeds the same bytes (the generated TavikBlur.pipl) as resource type
// "PIPL", id 16000, language 1033; this copy lets the in-process host and the tests read them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavik {

struct ResourceBytes {
  const std::uint8_t* data;
  std::size_t size;
};

inline constexpr char PIPL_RESOURCE_TYPE[] = "PIPL";
inline constexpr int PIPL_RESOURCE_ID = 16000;
inline constexpr int PIPL_RESOURCE_LANGUAGE = 1033;

ResourceBytes RegistrationResource();

}  // namespace tavik
