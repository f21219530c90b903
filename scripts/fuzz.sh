#!/usr/bin/env bash
# Fuzzes the module through its entry point for a bounded time (default 300 s): builds the
# libFuzzer target with clang, ASan and UBSan (preset `fuzz`), starts from fuzz/corpus and keeps
# what it learns in build/fuzz/corpus. A crash, a sanitizer report or a broken property leaves the
# input in build/fuzz/artifacts; copy it into fuzz/corpus (a short, descriptive name) so that the
# normal test run replays it.
#   scripts/fuzz.sh [seconds] [extra libFuzzer flags...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
shift || true
scripts/install-deps.sh
source scripts/build-lib.sh
build_preset fuzz

work=build/fuzz/corpus
artifacts=build/fuzz/artifacts
mkdir -p "$work" "$artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
echo "== fuzz: ${seconds} s"
build/fuzz/fuzz/tavik_fuzz_entry_point "$work" fuzz/corpus \
  -max_total_time="$seconds" -max_len=256 -timeout=20 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 "$@"
