// The module's resources as the host's loader finds them: the registration resource by type, id
// and language, and listings that show what else (if anything) the module carries.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tavik::wintest {

inline constexpr const char* REGISTRATION_TYPE = "PIPL";
inline constexpr WORD REGISTRATION_ID = 16000;
inline constexpr LANGID REGISTRATION_LANGUAGE = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// Resource types, by name ("PIPL") or as "#<number>" for numbered types.
std::vector<std::string> ResourceTypes(HMODULE module);
// Resource names of one type, the same way ("#16000").
std::vector<std::string> ResourceNames(HMODULE module, const char* type);
// The languages in which the resource (type, id) exists.
std::vector<LANGID> ResourceLanguages(HMODULE module, const char* type, WORD id);

// The registration resource's bytes in English (United States). The resource finder falls back to
// other languages when the asked one is missing, so the languages are enumerated first: throws
// std::runtime_error unless the resource exists in exactly that one language.
std::vector<unsigned char> ReadRegistrationResource(HMODULE module);

}  // namespace tavik::wintest
