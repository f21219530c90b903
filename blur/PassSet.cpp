/*
 * Decides at run time which set of blur passes the processor can execute. A wanted level, the
 * highest unless the environment lowers it, is stepped down until the processor supports it, and
 * that level is then mapped to a table of function pointers. No state is kept between calls.
 */
#include "blur/PassSet.h"

#include <cstdlib>
#include <cstring>

#include "blur/MaskedPass.h"
#include "blur/fast/FastPasses.h"

namespace tavik {
namespace {

PassLevel BestSupportedUpTo(PassLevel level) {
  // Relies on the enumerators being consecutive and ascending: with AVX2 but not AVX-512, level 2
  // drops to 1 and stops. PLAIN ends the loop.
  while (level != PassLevel::PLAIN && !PassLevelSupported(level)) {
    level = static_cast<PassLevel>(static_cast<int>(level) - 1);
  }
  return level;
}

}  // namespace

bool PassLevelSupported(PassLevel level) {
  __builtin_cpu_init();
  switch (level) {
    case PassLevel::AVX512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
    case PassLevel::AVX2:
      return __builtin_cpu_supports("avx2");
    case PassLevel::PLAIN:
      return true;
  }
  return false;
}

PassLevel SelectPassLevel() {
  PassLevel wanted = PassLevel::AVX512;
  if (const char* forced = std::getenv("TAVIK_PASSES")) {
    // Matching is exact and case-sensitive; any other value, "avx512" included, leaves the highest
    // level wanted.
    if (std::strcmp(forced, "plain") == 0 || std::strcmp(forced, "baseline") == 0) {
      wanted = PassLevel::PLAIN;
    } else if (std::strcmp(forced, "avx2") == 0) {
      wanted = PassLevel::AVX2;
    }
  }
  return BestSupportedUpTo(wanted);
}

PassSet PassesFor(PassLevel level) {
  // Lowered again here because callers may pass a level of their own choosing.
  switch (BestSupportedUpTo(level)) {
    case PassLevel::AVX512:
      return FastPassSet<PassLevel::AVX512>();
    case PassLevel::AVX2:
      return FastPassSet<PassLevel::AVX2>();
    case PassLevel::PLAIN:
      break;
  }
  // Positional, in PassSet's field order: row and column passes share a type, so swapping them
  // would still compile.
  return PassSet{CurrentRowPass,          CurrentColumnPass,      LegacyRowPass,
                 LegacyColumnPass,        CurrentRowPassToPixels, CurrentColumnPassToPixels,
                 CurrentRowPassFromPixels};
}

const char* PassLevelName(PassLevel level) {
  switch (level) {
    case PassLevel::AVX512:
      return "avx512";
    case PassLevel::AVX2:
      return "avx2";
    case PassLevel::PLAIN:
      break;
  }
  return "plain";
}

PassSet SelectPasses() { return PassesFor(SelectPassLevel()); }

}  // namespace tavik
