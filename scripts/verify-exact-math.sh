#!/usr/bin/env bash
# Exhaustive verification of the correctly rounded expf and powf against MPFR: every float
# argument of exp and every positive finite base of pow for the exponents 1/1 .. 1/9. Not part of
# the test command: it takes about half an hour on two cores. Arguments go to the program
# (exp, pow, pow=K, libc; see tools/exactmath_verify/main.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/verify-exact-math
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVIK_BUILD_TOOLS=ON \
  -DTAVIK_BUILD_TESTS=OFF -DTAVIK_BUILD_RENDERER=OFF >/dev/null
cmake --build "$build" --target exactmath_verify -j "$(nproc)" >/dev/null
exec "$build/tools/exactmath_verify/exactmath_verify" "$@"
