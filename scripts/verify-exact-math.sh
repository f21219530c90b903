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
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = windows ]; then
  shift
  out=build/verify-exact-math-windows
  mkdir -p "$out"
  flags=(-std=c++17 -O3 -ffp-contract=off -fno-fast-math -I.)
  sources=(tools/exactmath_digest/main.cpp blur/ExactMath.cpp)
  g++ "${flags[@]}" "${sources[@]}" -o "$out/exactmath_digest"
  x86_64-w64-mingw32-g++-posix "${flags[@]}" "${sources[@]}" -static -o "$out/exactmath_digest.exe"
  "$out/exactmath_digest" "$@" | tee "$out/linux.txt"
  windows/wine-run.sh "$PWD/$out/wineprefix" "$out/exactmath_digest.exe" "$@" | tr -d '\r' \
    >"$out/windows.txt"
  if diff -u "$out/linux.txt" "$out/windows.txt"; then
    echo "Linux and Windows results are identical"
  else
    echo "Linux and Windows results differ" >&2
    exit 1
  fi
  exit 0
fi

build=build/verify-exact-math
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVIK_BUILD_TOOLS=ON \
  -DTAVIK_BUILD_TESTS=OFF -DTAVIK_BUILD_RENDERER=OFF >/dev/null
cmake --build "$build" --target exactmath_verify -j "$(nproc)" >/dev/null
exec "$build/tools/exactmath_verify/exactmath_verify" "$@"
