// The export and import tables of a loaded module, read from its image in memory: what the host's
// loader sees, without any tool outside the process.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavik::wintest {

struct ExportedFunction {
  std::uint32_t ordinal;  // biased: what GetProcAddress takes as MAKEINTRESOURCE(ordinal)
  std::string name;       // empty for an export by ordinal only
};

struct ExportTable {
  std::string module_name;  // the name the export directory records for the library
  std::uint32_t ordinal_base = 0;
  std::uint32_t address_count = 0;  // entries of the export address table, used or not
  std::vector<ExportedFunction> functions;
};

// Throws std::runtime_error when the image has no export directory.
ExportTable ReadExportTable(HMODULE module);

// The libraries named by the import and the delay-load import directories, as written there.
std::vector<std::string> ReadImportedLibraries(HMODULE module);

// True for the operating system's own libraries, which every Windows machine has: the kernel and
// the C runtime that ships with the system (KERNEL32, msvcrt, ucrtbase and the api-ms-win-* sets).
bool IsSystemLibrary(const std::string& name);

}  // namespace tavik::wintest
