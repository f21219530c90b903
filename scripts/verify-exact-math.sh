#!/usr/bin/env bash
# Verification of the correctly rounded expf and powf. Not part of the test command.
#
#   scripts/verify-exact-math.sh [exp] [pow] [pow=K ...] [libc]
#     Exhaustive check against MPFR: every float argument of exp and every positive finite base
#     of pow for the exponents 1/1 .. 1/9 (about 30 minutes on two idle cores); libc adds how
#     often the C library's expf and powf differ on the blur's arguments.
#   scripts/verify-exact-math.sh windows [STRIDE]
#     The same source built for Linux and for Windows (mingw-w64, run under wine) must give the
#     same bits: compares digests of every STRIDE-th input (default 61).
# Built by the tools and windows-tools presets, with the project's floating-point flags.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = windows ]; then
  shift
  out=build/verify-exact-math-windows
  mkdir -p "$out"
  { cmake --preset tools && cmake --build --preset exactmath-digest -j "$(nproc)"; } >/dev/null
  { cmake --preset windows-tools &&
    cmake --build --preset exactmath-digest-windows -j "$(nproc)"; } >/dev/null
  build/tools/tools/exactmath_digest/exactmath_digest "$@" | tee "$out/linux.txt"
  windows/wine-run.sh "$PWD/$out/wineprefix" \
    build/windows-tools/tools/exactmath_digest/exactmath_digest.exe "$@" | tr -d '\r' \
    >"$out/windows.txt"
  if diff -u "$out/linux.txt" "$out/windows.txt"; then
    echo "Linux and Windows results are identical"
  else
    echo "Linux and Windows results differ" >&2
    exit 1
  fi
  exit 0
fi

{ cmake --preset tools && cmake --build --preset exactmath-verify -j "$(nproc)"; } >/dev/null
exec build/tools/tools/exactmath_verify/exactmath_verify "$@"
