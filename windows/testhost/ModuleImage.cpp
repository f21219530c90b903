/*
 * Walks the PE headers of a module already mapped into this process. The module handle is the
 * image's base address, so each table is reached by adding a relative virtual address (RVA) to it.
 * Both readers start from the optional header's data directory and copy the names they find into
 * strings, so their results outlive the module. The headers are read with the 64-bit layout, so
 * the handle must belong to a loaded 64-bit image.
 */
#include "windows/testhost/ModuleImage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

namespace tavik::wintest {
namespace {

const unsigned char* ImageBase(HMODULE module) {
  return reinterpret_cast<const unsigned char*>(module);
}

const IMAGE_DATA_DIRECTORY& Directory(HMODULE module, int entry) {
  const unsigned char* base = ImageBase(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
  return nt->OptionalHeader.DataDirectory[entry];
}

// An RVA counts from the base of the mapped image, not from the start of the file, so no section
// lookup is needed.
template <typename T>
const T* AtRva(HMODULE module, DWORD rva) {
  return reinterpret_cast<const T*>(ImageBase(module) + rva);
}

std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for the negative values a plain
  // char can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

ExportTable ReadExportTable(HMODULE module) {
  const IMAGE_DATA_DIRECTORY& directory = Directory(module, IMAGE_DIRECTORY_ENTRY_EXPORT);
  if (directory.VirtualAddress == 0 || directory.Size == 0) {
    throw std::runtime_error("the module has no export directory");
  }
  const auto* exports = AtRva<IMAGE_EXPORT_DIRECTORY>(module, directory.VirtualAddress);
  ExportTable table;
  table.module_name = AtRva<char>(module, exports->Name);
  table.ordinal_base = exports->Base;
  table.address_count = exports->NumberOfFunctions;

  const auto* addresses = AtRva<DWORD>(module, exports->AddressOfFunctions);
  const auto* names = AtRva<DWORD>(module, exports->AddressOfNames);
  const auto* name_ordinals = AtRva<WORD>(module, exports->AddressOfNameOrdinals);
  for (DWORD slot = 0; slot < exports->NumberOfFunctions; ++slot) {
    // A zero address marks an unused ordinal, so the list of functions can be shorter than
    // address_count.
    if (addresses[slot] == 0) {
      continue;
    }
    ExportedFunction function{exports->Base + slot, {}};
    // Entry n of the name table belongs to the slot in name_ordinals[n], which is not biased: with
    // base 1, slot 0 is ordinal 1. A slot without a match keeps an empty name; one with several
    // takes the last.
    for (DWORD n = 0; n < exports->NumberOfNames; ++n) {
      if (name_ordinals[n] == slot) {
        function.name = AtRva<char>(module, names[n]);
      }
    }
    table.functions.push_back(function);
  }
  return table;
}

std::vector<std::string> ReadImportedLibraries(HMODULE module) {
  std::vector<std::string> libraries;
  const IMAGE_DATA_DIRECTORY& imports = Directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
  if (imports.VirtualAddress != 0) {
    // The table carries no count; a descriptor with a zero name ends it.
    for (const auto* entry = AtRva<IMAGE_IMPORT_DESCRIPTOR>(module, imports.VirtualAddress);
         entry->Name != 0; ++entry) {
      libraries.emplace_back(AtRva<char>(module, entry->Name));
    }
  }
  const IMAGE_DATA_DIRECTORY& delayed = Directory(module, IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT);
  if (delayed.VirtualAddress != 0) {
    for (const auto* entry = AtRva<IMAGE_DELAYLOAD_DESCRIPTOR>(module, delayed.VirtualAddress);
         entry->DllNameRVA != 0; ++entry) {
      libraries.emplace_back(AtRva<char>(module, entry->DllNameRVA));
    }
  }
  return libraries;
}

bool IsSystemLibrary(const std::string& name) {
  static const std::array<const char*, 7> system_libraries = {
      "kernel32.dll", "ntdll.dll",  "msvcrt.dll", "ucrtbase.dll",
      "advapi32.dll", "user32.dll", "bcrypt.dll"};
  const std::string lower = Lower(name);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  if (lower.rfind("api-ms-win-", 0) == 0) {
    return true;
  }
  return std::find(system_libraries.begin(), system_libraries.end(), lower) !=
         system_libraries.end();
}

}  // namespace tavik::wintest
