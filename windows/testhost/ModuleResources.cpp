/*
 * Lists a module's resources through the Win32 enumeration functions and reads the registration
 * resource. Each listing passes the address of its local vector as the LONG_PTR argument; the
 * callback casts it back, appends one entry and returns TRUE to go on. The reader lists the
 * languages first and asks for the data only when they are as expected.
 */
#include "windows/testhost/ModuleResources.h"

#include <stdexcept>

namespace tavik::wintest {
namespace {

std::string ResourceLabel(LPCSTR name) {
  // A numbered resource arrives as a small integer in place of a pointer, so it must not be read
  // as a string.
  if (IS_INTRESOURCE(name)) {
    return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
  }
  return name;
}

BOOL CALLBACK CollectType(HMODULE, LPSTR type, LONG_PTR list) {
  reinterpret_cast<std::vector<std::string>*>(list)->push_back(ResourceLabel(type));
  return TRUE;
}

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
  reinterpret_cast<std::vector<std::string>*>(list)->push_back(ResourceLabel(name));
  return TRUE;
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR list) {
  reinterpret_cast<std::vector<LANGID>*>(list)->push_back(language);
  return TRUE;
}

std::string LanguageList(const std::vector<LANGID>& languages) {
  std::string text;
  for (LANGID language : languages) {
    text += (text.empty() ? "" : ", ") + std::to_string(language);
  }
  return text.empty() ? "none" : text;
}

}  // namespace

std::vector<std::string> ResourceTypes(HMODULE module) {
  std::vector<std::string> types;
  // The call's result is not checked: a module without resources gives an empty list.
  EnumResourceTypesA(module, CollectType, reinterpret_cast<LONG_PTR>(&types));
  return types;
}

std::vector<std::string> ResourceNames(HMODULE module, const char* type) {
  std::vector<std::string> names;
  EnumResourceNamesA(module, type, CollectName, reinterpret_cast<LONG_PTR>(&names));
  return names;
}

std::vector<LANGID> ResourceLanguages(HMODULE module, const char* type, WORD id) {
  std::vector<LANGID> languages;
  EnumResourceLanguagesA(module, type, MAKEINTRESOURCEA(id), CollectLanguage,
                         reinterpret_cast<LONG_PTR>(&languages));
  return languages;
}

std::vector<unsigned char> ReadRegistrationResource(HMODULE module) {
  const std::vector<LANGID> languages =
      ResourceLanguages(module, REGISTRATION_TYPE, REGISTRATION_ID);
  // The whole list is compared, so a missing resource, another language or an additional one is
  // refused. A German-only module reports "1031; expected only 1033".
  if (languages != std::vector<LANGID>{REGISTRATION_LANGUAGE}) {
    throw std::runtime_error("registration resource languages: " + LanguageList(languages) +
                             "; expected only " + std::to_string(REGISTRATION_LANGUAGE));
  }
  HRSRC found = FindResourceExA(module, REGISTRATION_TYPE, MAKEINTRESOURCEA(REGISTRATION_ID),
                                REGISTRATION_LANGUAGE);
  // A null from any step carries through to the single check below.
  HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) {
    throw std::runtime_error("the registration resource cannot be loaded");
  }
  const auto* bytes = static_cast<const unsigned char*>(data);
  // The bytes are copied because the locked pointer refers to the module's own image and would
  // dangle after an unload.
  return std::vector<unsigned char>(bytes, bytes + SizeofResource(module, found));
}

}  // namespace tavik::wintest
