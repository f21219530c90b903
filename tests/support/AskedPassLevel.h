// Tests registered once per instruction-set level of the passes (EVERY_PASS_LEVEL in
// tests/CMakeLists.txt) run with TAVIK_PASSES naming their level. The module quietly takes the
// best level below one the processor lacks, so such a test would pass at a lower level than its
// name says; its fixture's SetUp calls this instead.
#pragma once

namespace tavik::test {

// Skips the calling test, with the reason, where TAVIK_PASSES names a level this processor lacks;
// fails it where the level that runs differs for any other reason (a name the module does not
// know). Does nothing without TAVIK_PASSES.
void SkipUnlessAskedPassLevelRuns();

}  // namespace tavik::test
