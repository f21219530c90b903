// libFuzzer target: every input is a script of host commands (see EntryPointHarness.h); a broken
// property aborts with its description so that libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/EntryPointHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> failures = tavik::fuzz::RunEntryPointScript(data, size);
  if (failures.empty()) return 0;
  for (const std::string& failure : failures) std::fprintf(stderr, "%s\n", failure.c_str());
  std::abort();
}
