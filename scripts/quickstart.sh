#!/usr/bin/env bash
# Quick start: installs what is missing, builds the module and the renderer, and renders the
# bundled sample image through the module.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
source scripts/build-lib.sh
build_preset release
build/release/renderer/tavikblur demo out/demo
