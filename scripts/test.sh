#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds the release and the sanitizer
# configurations and runs every test in both, then the Windows cross build and its tests under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
source scripts/build-lib.sh

for preset in release asan; do
  build_preset "$preset"
  echo "== ${preset}: test"
  ctest --preset "$preset" -j "$(nproc)"
done

# The Windows module, cross-built with mingw-w64, loaded and rendered under wine.
build_preset windows
echo "== windows: test"
ctest --preset windows -j "$(nproc)"
