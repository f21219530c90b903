// The module file as the host's loader sees it: one export, under the right names, and no import
// that a user's machine would lack.
#include <gtest/gtest.h>

#include <string>

#include "windows/testhost/ModuleImage.h"
#include "windows/tests/LoadedModule.h"

namespace tavik::wintest {
namespace {

TEST_F(LoadedModule, ExportsEntryPointAloneAtOrdinalOneUnderTheModuleName) {
  const ExportTable table = ReadExportTable(Module());
  EXPECT_EQ(table.module_name, MODULE_FILE_NAME);
  EXPECT_EQ(table.ordinal_base, 1u);
  EXPECT_EQ(table.address_count, 1u);
  ASSERT_EQ(table.functions.size(), 1u);
  EXPECT_EQ(table.functions[0].ordinal, 1u);
  EXPECT_EQ(table.functions[0].name, ENTRY_POINT_NAME);

  const FARPROC by_name = GetProcAddress(Module(), ENTRY_POINT_NAME);
  EXPECT_NE(by_name, nullptr);
  EXPECT_EQ(GetProcAddress(Module(), MAKEINTRESOURCEA(1)), by_name);
}

TEST_F(LoadedModule, ImportsOnlySystemLibraries) {
  const std::vector<std::string> libraries = ReadImportedLibraries(Module());
  ASSERT_FALSE(libraries.empty());
  for (const std::string& library : libraries) {
    EXPECT_TRUE(IsSystemLibrary(library)) << MODULE_FILE_NAME << " imports " << library;
  }
}

TEST_F(LoadedModule, IsA64BitLibrary) {
  const auto* base = reinterpret_cast<const unsigned char*>(Module());
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(
      base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
  EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
  EXPECT_NE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL, 0);
  EXPECT_EQ(nt->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
}

// The import check is only as good as this list: the runtimes a mingw build drags in as DLLs must
// count as foreign.
TEST(SystemLibraries, AcceptsTheSystemsAndRejectsCompilerRuntimes) {
  const struct {
    const char* name;
    bool system;
  } cases[] = {
      {"KERNEL32.dll", true},
      {"msvcrt.dll", true},
      {"api-ms-win-crt-math-l1-1-0.dll", true},
      {"ucrtbase.dll", true},
      {"libgomp-1.dll", false},
      {"libwinpthread-1.dll", false},
      {"libstdc++-6.dll", false},
      {"libgcc_s_seh-1.dll", false},
      {"TavikBlur.aex", false},
  };
  for (const auto& library : cases) {
    EXPECT_EQ(IsSystemLibrary(library.name), library.system) << library.name;
  }
}

}  // namespace
}  // namespace tavik::wintest
