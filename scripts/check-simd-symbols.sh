#!/usr/bin/env bash
# Code compiled for one instruction set must never run in another's place. The fast passes are
# compiled with AVX target flags, and every function their files emit carries those flags; an
# inline function or template of external linkage that such a file emits (std::min<int>, a shared
# header's helper) is a weak symbol, and the linker keeps one copy for every object that emits it,
# so an AVX-512 copy could serve the plain passes on a processor without AVX-512. Optimised builds
# only happen to inline these calls; the debug build inlines nothing, so its objects show every
# such copy.
#
# Builds the debug preset's loadable module, then fails if an object of it compiled with an -mavx
# flag defines a symbol that another of its objects also defines, or defines any weak symbol (a
# weak definition is also merged with the renderer's and the tests' own copies, which link the
# module's objects too).
#
#   scripts/check-simd-symbols.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/debug
module=TavikBlur.so
mkdir -p build
log=build/debug-simd-symbols.log
if ! { cmake --preset debug && cmake --build --preset debug --target TavikBlur -j "$(nproc)"; } \
  >"$log" 2>&1; then
  cat "$log"
  echo "check-simd-symbols: the debug build of the module failed" >&2
  exit 1
fi

# The objects linked into the module, as ninja has them (paths relative to the build folder).
mapfile -t objects < <(ninja -C "$build" -t query "$module" | sed -n 's/^    \(.*\.o\)$/\1/p')
# Those of them compiled with an AVX target flag, by their compile commands.
mapfile -t avx_objects < <(sed -n 's/^ *"command": ".* -mavx[^ ]* .* -o \([^ ]*\.o\) .*/\1/p' \
  "$build/compile_commands.json" | sort -u | grep -x -F -f <(printf '%s\n' "${objects[@]}"))
if [[ ${#objects[@]} -eq 0 || ${#avx_objects[@]} -eq 0 ]]; then
  echo "check-simd-symbols: found ${#objects[@]} objects in $module, ${#avx_objects[@]} of them" \
    "compiled for AVX; nothing to check" >&2
  exit 1
fi

# "symbol type object" for every symbol an object defines with external linkage.
table=$(for object in "${objects[@]}"; do
  nm --defined-only --extern-only --format=posix "$build/$object" |
    awk -v object="$object" '{ print $1, $2, object }'
done)

faults=0
for avx in "${avx_objects[@]}"; do
  while read -r symbol type; do
    others=$(awk -v symbol="$symbol" -v avx="$avx" \
      '$1 == symbol && $3 != avx { printf " %s", $3 }' <<<"$table")
    if [[ -n $others || $type == [WVu] ]]; then
      faults=$((faults + 1))
      echo "$avx defines $(c++filt <<<"$symbol") (nm type $type)${others:+, also defined by$others}"
    fi
  done < <(awk -v avx="$avx" '$3 == avx { print $1, $2 }' <<<"$table")
done
if [[ $faults -gt 0 ]]; then
  echo "check-simd-symbols: $faults symbol(s) of AVX objects the linker may share with other" \
    "code; keep the fast code's functions in the unnamed namespace and call no inline function" \
    "of external linkage from it (see blur/fast/RunExtents.h)" >&2
  exit 1
fi
echo "check-simd-symbols: clean (${#objects[@]} objects of the debug $module," \
  "${#avx_objects[@]} compiled for AVX: ${avx_objects[*]##*/})"
