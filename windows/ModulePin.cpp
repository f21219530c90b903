// The module carries its OpenMP runtime inside (linked statically, so that it imports system
// libraries only). That runtime keeps its worker threads after every parallel region, still running
// or waiting in the module's code; if the host unloaded the module, they would wake up in unmapped
// memory and take the host down. The module therefore pins itself when it is loaded, and the host's
// FreeLibrary leaves it mapped: on Linux the shared OpenMP runtime is never unloaded either, for
// the same reason.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    HMODULE pinned = nullptr;
    return GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
        reinterpret_cast<LPCWSTR>(instance), &pinned);
  }
  return TRUE;
}
