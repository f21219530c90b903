#!/usr/bin/env bash
# Soak run: 2,000 frames (or the number given) of 256 x 256 through one instance on the
# in-process host, in a release build of its own; prints resident memory from the end of the
# warm-up to the last frame, the host handles and the ledger. Not part of the test command.
#   scripts/soak.sh [frames] [size]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
out=build/soak
log=build/soak.log
mkdir -p build
if ! { cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVIK_BUILD_TESTS=OFF \
         -DTAVIK_BUILD_RENDERER=OFF -DTAVIK_BUILD_TOOLS=ON &&
       cmake --build "$out" --target tavik_soak -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log"
  echo "build of the soak run failed" >&2
  exit 1
fi
"$out/tools/soak/tavik_soak" "$@"
