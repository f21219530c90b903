#!/usr/bin/env bash
# Fuzzes the module through its entry point: builds the libFuzzer target with clang, ASan and UBSan
# (preset `fuzz`), replays every input of fuzz/corpus, then fuzzes for a bounded time (default
# 300 s), starting from fuzz/corpus and keeping what it learns in build/fuzz/corpus. A crash, a
# sanitizer report or a broken property stops the run with a non-zero exit, and the closing line
# names the input (a file of fuzz/corpus, or one the fuzzer wrote into build/fuzz/artifacts).
# Once mended, copy a new input into fuzz/corpus (a short, descriptive name) so that every replay
# runs it.
#   scripts/fuzz.sh [seconds] [extra libFuzzer flags...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
scripts/install-deps.sh
source scripts/build-lib.sh
build_preset fuzz

fuzzer=build/fuzz/fuzz/tavik_fuzz_entry_point
work=build/fuzz/corpus
artifacts=build/fuzz/artifacts
log=build/fuzz/fuzz.log
mkdir -p "$work" "$artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The band team's threads sleep while they wait instead of yielding in a loop: on a machine busy
# with other work, yielding stretched inputs of a fraction of a second of processor time to up to
# 20 s of wall time, the timeout below, which is there for inputs that never end.
export OMP_WAIT_POLICY=${OMP_WAIT_POLICY:-passive}
flags=(-max_len=256 -timeout=20 -rss_limit_mb=2048 -artifact_prefix="$artifacts/")

# Each input alone, so that the one that fails is the last one the fuzzer said it was running.
inputs=(fuzz/corpus/*)
echo "== fuzz: replay ${#inputs[@]} inputs of fuzz/corpus"
if ! "$fuzzer" "${flags[@]}" "${inputs[@]}" >"$log" 2>&1; then
  tail -n 40 "$log"
  failed=$(sed -n 's/^Running: //p' "$log" | tail -n 1)
  echo "fuzz: FAILED on fuzz/corpus input ${failed:-?} (replay it alone: $fuzzer $failed)" >&2
  exit 1
fi

echo "== fuzz: ${seconds} s"
status=0
"$fuzzer" "$work" fuzz/corpus "${flags[@]}" -max_total_time="$seconds" -print_final_stats=1 \
  "$@" 2>&1 | tee "$log" || status=$?
if [[ $status -ne 0 ]]; then
  found=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
  if [[ -n $found ]]; then
    echo "fuzz: FAILED: the input is $found (replay it: $fuzzer $found)" >&2
  else
    echo "fuzz: FAILED with exit status $status, and no input was written (see $log)" >&2
  fi
  exit 1
fi
final_stat() { sed -n "s/^stat::$1: *//p" "$log"; }
echo "fuzz: passed: ${#inputs[@]} inputs of fuzz/corpus replayed, then" \
  "$(final_stat number_of_executed_units) runs in ${seconds} s," \
  "$(final_stat new_units_added) new units, peak RSS $(final_stat peak_rss_mb) MB"
