#!/usr/bin/env bash
# tavikblur.blur() of a 1920x1080 float RGBA frame beside the same frame through the frame runner
# in C++ (bench/python_blur.py): builds the `bench` preset (the runner's benchmark and the Python
# module) and runs Debian's python3 on it. TAVIK_BENCH_ROUNDS sets the turns (3). Wall times: on a
# machine shared with other work, compare the ratio only, or run it when the machine is quiet.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh scripts/debian-packages.txt scripts/debian-packages-bench.txt
source scripts/build-lib.sh
build_preset bench
# Idle OpenMP threads sleep instead of spinning, so that a busy machine measures the work.
OMP_WAIT_POLICY=passive PYTHONPATH=build/bench/python /usr/bin/python3 bench/python_blur.py \
  build/bench/bench/tavik_runner_bench "${TAVIK_BENCH_ROUNDS:-3}"
