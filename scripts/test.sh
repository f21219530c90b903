#!/usr/bin/env bash
# The whole test suite, as CI runs it (.ci/run): installs what is missing, checks the C++ files'
# format, builds the release and the sanitizer configurations and runs every test in both (after
# the release build, clang-tidy over its compile database; the release tests include a real
# single-node Slurm cluster), the Windows cross build and its tests under wine, the release files,
# then the ThreadSanitizer stage and the fuzz stage. Ends with each stage's wall time.
#
#   scripts/test.sh            the full run
#   scripts/test.sh --quick    the release build and its tests only, for working sessions
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
case ${1-} in
  --quick) quick=true ;;
  "") ;;
  *)
    echo "usage: scripts/test.sh [--quick]" >&2
    exit 2
    ;;
esac

scripts/install-deps.sh
source scripts/build-lib.sh

# stage NAME COMMAND...: runs one stage and keeps its wall time for the summary, which is printed
# however the run ends (a failed stage is the last one listed).
stage_names=()
stage_seconds=()
stage() {
  local name=$1 start=$EPOCHSECONDS
  shift
  echo "== ${name}"
  stage_names+=("$name")
  stage_seconds+=("")
  "$@"
  stage_seconds[-1]=$((EPOCHSECONDS - start))
}
print_stage_times() {
  local status=$? i total=0
  ((${#stage_names[@]})) || return "$status"
  echo "== stage times (wall)"
  for i in "${!stage_names[@]}"; do
    if [[ -n ${stage_seconds[i]} ]]; then
      printf '%6ss  %s\n' "${stage_seconds[i]}" "${stage_names[i]}"
      total=$((total + stage_seconds[i]))
    else
      printf '%7s  %s\n' "failed" "${stage_names[i]}"
    fi
  done
  printf '%6ss  %s\n' "$total" "total"
  return "$status"
}
trap print_stage_times EXIT

run_tests() { ctest --preset "$1" -j "$(nproc)"; }

if $quick; then
  stage "release: build" configure_and_build release
  stage "release: test" run_tests release
  exit 0
fi

# The quick stage first: every C++ file laid out by .clang-format.
stage "format: check" bash scripts/check-format.sh
# No AVX object defines a symbol that other code could be linked to (the debug module's objects).
stage "simd symbols: check" bash scripts/check-simd-symbols.sh
stage "release: build" configure_and_build release
# clang-tidy (.clang-tidy), over the compile database the release build just wrote.
stage "tidy: check" bash scripts/check-tidy.sh
stage "release: test" run_tests release
stage "asan: build" configure_and_build asan
stage "asan: test" run_tests asan
# The Windows module, cross-built with mingw-w64, loaded and rendered under wine.
stage "windows: build" configure_and_build windows
stage "windows: test" run_tests windows
# The release files from the builds above: the same bytes twice, and the .deb installs and runs.
stage "release files: check" bash scripts/check-release.sh
# ThreadSanitizer over the band runs and whole frames (clang, LLVM OpenMP and its Archer tool,
# which tells the sanitizer about OpenMP's barriers); only the targets of the tsan build preset.
stage "tsan: build" configure_and_build tsan
stage "tsan: test" run_tests tsan
# The fuzz target (clang, ASan + UBSan) over fuzz/corpus, then 60 s of fuzzing.
stage "fuzz: check" bash scripts/check-fuzz.sh
