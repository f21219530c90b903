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

ResourceBytes RegistrationResource();

}  // namespace tavik
