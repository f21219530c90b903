#!/usr/bin/env bash
# The test command's fuzz stage: the clang fuzz target (ASan + UBSan) replays every input of
# fuzz/corpus, then fuzzes for 60 s, so that a harness that rots or a module fault within the
# fuzzer's reach fails the test command. A failure's closing line names its input.
set -euo pipefail
cd "$(dirname "$0")/.."
exec bash scripts/fuzz.sh 60
