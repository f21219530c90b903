#!/usr/bin/env bash
# The whole test suite: installs what is missing, builds the release and the sanitizer
# configurations and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
source scripts/build-lib.sh

for preset in release asan; do
  build_preset "$preset"
  echo "== ${preset}: test"
  ctest --preset "$preset" -j "$(nproc)"
done
