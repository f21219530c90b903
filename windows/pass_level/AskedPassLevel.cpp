/*
 * Compares the pass level named in the environment with the one that SelectPassLevel picks, and
 * turns a mismatch into a skip or a failure.
 */
#include "windows/pass_level/AskedPassLevel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "blur/PassSet.h"

namespace tavik::crosscheck {

int AskedPassLevelExitStatus() {
  const char* asked = std::getenv("TAVIK_PASSES");
  if (asked == nullptr) return 0;
  const char* runs = PassLevelName(SelectPassLevel());
  if (std::strcmp(asked, runs) == 0) return 0;
  // Only these two levels can lead to a skip. A level that the processor supports but that was not
  // selected falls through to the failure.
  for (const PassLevel level : {PassLevel::AVX2, PassLevel::AVX512}) {
    if (std::strcmp(asked, PassLevelName(level)) == 0 && !PassLevelSupported(level)) {
      std::printf(
          "SKIP TAVIK_PASSES=%s: this processor lacks the %s passes (the module would run "
          "the %s passes)\n",
          asked, asked, runs);
      return SKIPPED_EXIT_STATUS;
    }
  }
  std::printf("FAIL TAVIK_PASSES=%s runs the %s passes\n", asked, runs);
  return 1;
}

}  // namespace tavik::crosscheck
