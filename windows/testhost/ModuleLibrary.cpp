/*
 * Holds one loader reference to a module, taken in the constructor and given back by the
 * destructor or when another module is moved in. A live object's handle is null only after it has
 * been moved from, and null means there is nothing to free.
 */
#include "windows/testhost/ModuleLibrary.h"

#include <stdexcept>
#include <utility>

namespace tavik::wintest {

std::string WindowsErrorText(DWORD code) {
  char* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
  // pointer, hence LocalFree below. IGNORE_INSERTS is needed because no insert arguments are
  // passed.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string message = "error " + std::to_string(code);
  if (length != 0 && text != nullptr) {
    std::string reason(text, length);
    // System messages end in a line break, which would split the caller's message.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) {
      reason.pop_back();
    }
    message += " (" + reason + ")";
  }
  LocalFree(text);
  return message;
}

ModuleLibrary::ModuleLibrary(const char* file_name) : module_(LoadLibraryA(file_name)) {
  if (module_ == nullptr) {
    throw std::runtime_error(std::string("cannot load ") + file_name + ": " +
                             WindowsErrorText(GetLastError()));
  }
}

ModuleLibrary::~ModuleLibrary() {
  if (module_ != nullptr) {
    FreeLibrary(module_);
  }
}

ModuleLibrary::ModuleLibrary(ModuleLibrary&& other) noexcept
    : module_(std::exchange(other.module_, nullptr)) {}

ModuleLibrary& ModuleLibrary::operator=(ModuleLibrary&& other) noexcept {
  // Without this test a self-move would free the module and keep its handle.
  if (this != &other) {
    if (module_ != nullptr) {
      FreeLibrary(module_);
    }
    module_ = std::exchange(other.module_, nullptr);
  }
  return *this;
}

void* ModuleLibrary::EntryPointAddress() const {
  const FARPROC address = GetProcAddress(module_, ENTRY_POINT_NAME);
  if (address == nullptr) {
    throw std::runtime_error(std::string(MODULE_FILE_NAME) + " does not export " +
                             ENTRY_POINT_NAME + ": " + WindowsErrorText(GetLastError()));
  }
  // The loader hands back every export as FARPROC; EntryPoint gives it the entry point's type.
  return reinterpret_cast<void*>(address);
}

}  // namespace tavik::wintest
