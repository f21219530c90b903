#!/usr/bin/env bash
# Every tracked C++ file as the root .clang-format lays it out (clang-format 14); lists the files
# that are not and fails. `clang-format-14 -i FILE` formats one.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror
