// The Windows tests' per-level renders (windows/TavikWindowsTests.cmake) run the test host and the
// Linux peer with TAVIK_PASSES naming their level. The module quietly takes the best level below
// one the processor lacks, so such a render would pass at a lower level than its test's name says:
// both programs ask this first, and end as a skipped test instead.
#pragma once

namespace tavik::crosscheck {

// The exit status that ctest reads as a skipped test (SKIP_RETURN_CODE of the per-level tests).
constexpr int SKIPPED_EXIT_STATUS = 77;

// Where TAVIK_PASSES names a level that would not run, prints why on stdout and returns the status
// the program ends with: SKIPPED_EXIT_STATUS where this processor lacks the level, 1 where the
// level that runs differs for any other reason (a name the module does not know). Returns 0,
// printing nothing, where the asked level runs or nothing is asked.
int AskedPassLevelExitStatus();

}  // namespace tavik::crosscheck
