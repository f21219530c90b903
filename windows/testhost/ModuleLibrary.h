// The module as the host on Windows loads it: by its file name through the system loader, with the
// entry point found by name in its export table.
#pragma once

#include <windows.h>

#include <string>

namespace tavik::wintest {

inline constexpr const char* MODULE_FILE_NAME = "TavikBlur.aex";
inline constexpr const char* ENTRY_POINT_NAME = "entryPointFunc";

// The system's text for a Windows error code, with the code itself.
std::string WindowsErrorText(DWORD code);

// Loads on construction and frees on destruction. Move-only: a copy would free the module twice.
class ModuleLibrary {
 public:
  // Throws std::runtime_error naming the file and the system's reason when loading fails.
  explicit ModuleLibrary(const char* file_name = MODULE_FILE_NAME);
  ~ModuleLibrary();
  ModuleLibrary(ModuleLibrary&& other) noexcept;
  ModuleLibrary& operator=(ModuleLibrary&& other) noexcept;
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;

  HMODULE Handle() const { return module_; }

  // entryPointFunc, found by name, as the caller declares it: the host API's PF_EntryPointFunc,
  // or the raw host's untyped form (which sees none of the host API). Throws std::runtime_error
  // when the module does not export it.
  template <typename Entry>
  Entry EntryPoint() const {
    return reinterpret_cast<Entry>(EntryPointAddress());
  }

 private:
  void* EntryPointAddress() const;

  HMODULE module_ = nullptr;
};

}  // namespace tavik::wintest
