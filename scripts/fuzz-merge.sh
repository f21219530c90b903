#!/usr/bin/env bash
# Folds into fuzz/corpus the inputs that fuzzing kept in build/fuzz/corpus and that reach code the
# corpus does not: libFuzzer's -merge=1 keeps the smallest set of them that adds coverage, counted
# in edges reached (-use_counters=0), not in how often each is taken, which would keep hundreds of
# inputs for a few dozen new edges. Each new input is named cover-<first 12 hex digits of its
# SHA-1>.bin, like the rest. Run it after scripts/fuzz.sh, with the fuzz target that run built.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzzer=build/fuzz/fuzz/tavik_fuzz_entry_point
if [[ ! -x $fuzzer ]]; then
  echo "fuzz-merge: no fuzz target at $fuzzer: run scripts/fuzz.sh first" >&2
  exit 1
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export OMP_WAIT_POLICY=${OMP_WAIT_POLICY:-passive}  # as in scripts/fuzz.sh

# Merged into a copy, so that an interrupted merge leaves fuzz/corpus as it was.
staging=$(mktemp -d build/fuzz/merge.XXXXXX)
trap 'rm -rf "$staging"' EXIT
cp fuzz/corpus/* "$staging/"
log=build/fuzz/merge.log
if ! "$fuzzer" -merge=1 -use_counters=0 -max_len=256 -timeout=20 -rss_limit_mb=2048 \
  "$staging" build/fuzz/corpus >"$log" 2>&1; then
  tail -n 20 "$log"
  echo "fuzz-merge: the merge failed (see $log); fuzz/corpus is unchanged" >&2
  exit 1
fi
added=0
for input in "$staging"/*; do
  [[ -e fuzz/corpus/$(basename "$input") ]] && continue
  cp "$input" "fuzz/corpus/cover-$(sha1sum "$input" | cut -c1-12).bin"
  added=$((added + 1))
done
echo "fuzz-merge: $added inputs of build/fuzz/corpus joined fuzz/corpus"
