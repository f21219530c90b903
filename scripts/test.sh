#!/usr/bin/env bash
# The whole test suite: installs what is missing, checks the C++ files' format, builds the release
# and the sanitizer configurations and runs every test in both (after the release build,
# clang-tidy's naming check over its compile database; the release tests include a real
# single-node Slurm cluster), the Windows cross build and its tests under wine, the release files,
# then the ThreadSanitizer stage and the fuzz stage.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
source scripts/build-lib.sh

# The quick stage first: every C++ file laid out by .clang-format.
echo "== format: check"
bash scripts/check-format.sh

for preset in release asan; do
  build_preset "$preset"
  if [[ $preset == release ]]; then
    # The naming style, over the compile database the release build just wrote.
    echo "== tidy: check"
    bash scripts/check-tidy.sh
  fi
  echo "== ${preset}: test"
  ctest --preset "$preset" -j "$(nproc)"
done

# The Windows module, cross-built with mingw-w64, loaded and rendered under wine.
build_preset windows
echo "== windows: test"
ctest --preset windows -j "$(nproc)"

# The release files from the builds above: the same bytes twice, and the .deb installs and runs.
echo "== release files: check"
bash scripts/check-release.sh

# ThreadSanitizer over the band runs and whole frames (clang, LLVM OpenMP and its Archer tool,
# which tells the sanitizer about OpenMP's barriers); only the targets of the tsan build preset.
build_preset tsan
echo "== tsan: test"
ctest --preset tsan -j "$(nproc)"

# The fuzz target (clang, ASan + UBSan) over fuzz/corpus, then 60 s of fuzzing.
bash scripts/check-fuzz.sh
