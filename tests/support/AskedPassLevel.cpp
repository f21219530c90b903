#include "support/AskedPassLevel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "blur/PassSet.h"

namespace tavik::test {

void SkipUnlessAskedPassLevelRuns() {
  const char* asked = std::getenv("TAVIK_PASSES");
  if (asked == nullptr) return;
  const char* runs = PassLevelName(SelectPassLevel());
  if (std::strcmp(asked, runs) == 0) return;
  for (const PassLevel level : {PassLevel::AVX2, PassLevel::AVX512}) {
    if (std::strcmp(asked, PassLevelName(level)) == 0 && !PassLevelSupported(level)) {
      GTEST_SKIP() << "TAVIK_PASSES=" << asked << ": this processor lacks the " << asked
                   << " passes (the module would run the " << runs << " passes)";
    }
  }
  FAIL() << "TAVIK_PASSES=" << asked << " runs the " << runs << " passes";
}

}  // namespace tavik::test
