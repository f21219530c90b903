#!/usr/bin/env bash
# Soak run: 2,000 frames (or the number given) of 256 x 256 through one instance on the
# in-process host, in a release build of its own; prints resident memory from the end of the
# warm-up to the last frame, the host handles and the ledger. Built by the tools preset. Not part
# of the test command.
#   scripts/soak.sh [frames] [size]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
log=build/soak.log
mkdir -p build
if ! { cmake --preset tools && cmake --build --preset soak -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log"
  echo "build of the soak run failed" >&2
  exit 1
fi
build/tools/tools/soak/tavik_soak "$@"
