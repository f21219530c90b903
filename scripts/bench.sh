#!/usr/bin/env bash
# Benchmarks of the masked passes (plain and fast) beside OpenCV's separable filter: installs
# what is missing, builds the `bench` preset, runs on the machine's cores and prints the ratios.
# Besides single passes it renders whole frames through the entry point (FrameBenchmark). Extra
# arguments go to the benchmark binary; a subset, for example:
#   scripts/bench.sh --benchmark_filter=frame:1080              (Full HD only)
#   scripts/bench.sh --benchmark_filter='FrameBenchmark'        (whole frames only)
#   scripts/bench.sh --benchmark_filter='PassBenchmark|OpenCv|Of' (passes, peers and the floor)
#   scripts/bench.sh --benchmark_filter='radius:(5|50)/|amount:(5|50)/' (no radius 500: quick)
# TAVIK_BENCH_SERIAL=1 runs everything on one thread and reports CPU time over two cores, for a
# machine that other work keeps busy.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh scripts/debian-packages.txt scripts/debian-packages-bench.txt
source scripts/build-lib.sh
build_preset bench

out=build/bench/results.json
summary=()
if [ "${TAVIK_BENCH_SERIAL:-0}" = 1 ]; then
  export OMP_THREAD_LIMIT=1 TAVIK_BENCH_THREADS=1
  summary=(--serial)
fi
# Idle OpenMP threads sleep instead of spinning, so that a busy machine measures the work.
OMP_WAIT_POLICY=passive build/bench/bench/tavik_pass_bench \
  --benchmark_out="$out" --benchmark_out_format=json "$@"
python3 bench/summarize.py "$out" "${summary[@]}"
