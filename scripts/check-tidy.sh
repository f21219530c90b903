#!/usr/bin/env bash
# clang-tidy (the root .clang-tidy) over every translation unit of a build's compile database,
# in parallel; prints each finding and fails on any. With --fix it renames instead: every unit's
# fixes are collected first and applied once, so a header shared by many units is edited once.
#
#   scripts/check-tidy.sh [--fix] [BUILD_DIR ...]     (default: build/release)
#
# Several build folders (release, tsan, fuzz, tools, windows) together reach the sources one build
# leaves out; a unit is taken once, from the first folder that compiles it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD


fix=false
if [[ ${1-} == --fix ]]; then
  fix=true
  shift
fi
build_dirs=("$@")
[[ ${#build_dirs[@]} -gt 0 ]] || build_dirs=(build/release)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Units: "<build dir> <source path>" per line, sources relative to the root. Generated sources
# (in the build folder) are nobody's to rename.
declare -A seen=()
: >"$work/units"
for dir in "${build_dirs[@]}"; do
  [[ -f $dir/compile_commands.json ]] || { echo "no compile database in $dir" >&2; exit 2; }
  # A cross build (mingw-w64): clang knows the target from the compiler's name but not where that
  # compiler keeps its C++ library, so it is shown the compiler's own C++ include folders.
  compiler=$(sed -n 's/^ *"command": "\([^ ]*\).*/\1/p' "$dir/compile_commands.json" | head -n 1)
  if [[ $compiler == *mingw32* ]]; then
    echo | "$compiler" -E -v -x c++ - 2>&1 | sed -n 's|^ \(/.*/include/c++.*\)$|--extra-arg=-isystem\1|p' \
      | { echo --extra-arg=-nostdinc++; cat; } >"$work/args-${dir//\//_}"
  else
    : >"$work/args-${dir//\//_}"
  fi
  while IFS= read -r file; do
    file=${file#"$root"/}
    [[ $file == /* || $file == build/* || -n ${seen[$file]-} ]] && continue
    # The floors' probes are built to fail: they include what their floor must not see.
    [[ $file == tests/floors/* ]] && continue
    seen[$file]=1
    echo "$dir $file" >>"$work/units"
  done < <(sed -n 's/^ *"file": "\(.*\)",\?$/\1/p' "$dir/compile_commands.json")
done

# Only findings located in our own renamed files count; hostapi/ spells the host's names as
# published. The names are matched as path endings ("/blur/Kernels.h"), which also covers headers
# reached through the floors' linked include roots.
files_json=$(git ls-files '*.cpp' '*.h' | while IFS= read -r file; do
  if [[ $file != hostapi/* ]]; then printf '{"name":"/%s"},' "$file"; fi
done)
echo "[${files_json%,}]" >"$work/line-filter"

export work fix
# shellcheck disable=SC2016
xargs -P "$(nproc)" -L 1 bash -c '
  dir=$0 file=$1
  # The compilers check their own warnings (-Werror builds); clang would add different ones.
  args=(-p "$dir" --quiet --extra-arg=-w --line-filter="$(cat "$work/line-filter")")
  mapfile -t -O "${#args[@]}" args <"$work/args-${dir//\//_}"
  if $fix; then
    args+=(--export-fixes="$work/$(echo "$file" | tr / _).yaml")
  fi
  clang-tidy-14 "${args[@]}" "$file" >"$work/$(echo "$file" | tr / _).log" 2>&1 || true
' <"$work/units"

if $fix; then
  # Names of the older constant style lose their k: kMaxTaps becomes MAX_TAPS (not K_MAX_TAPS),
  # a local kSizes sizes and a template parameter kLegacy Legacy.
  find "$work" -name '*.yaml' -exec sed -i -E \
    "s/^( *ReplacementText: *'?)(K_|k_|K([A-Z]))/\1\3/" {} +
  # A unit clang could not compile was only partly renamed: say which.
  grep -h 'clang-diagnostic-error' "$work"/*.log | sort -u >&2 || true
  clang-apply-replacements-14 "$work"
  echo "renamed; build every preset, then run without --fix"
  exit 0
fi

# A finding is reported once, however many units include its header.
cat "$work"/*.log | grep -E '(warning|error):' | sort -u >"$work/findings" || true
if [[ -s $work/findings ]]; then
  cat "$work"/*.log | grep -v -E '^[0-9]+ (warning|error)s? (generated|treated)|^Suppressed|^Use -header-filter' \
    | awk '!seen[$0]++'
  echo "clang-tidy: $(wc -l <"$work/findings") finding(s)" >&2
  exit 1
fi
echo "clang-tidy: clean ($(wc -l <"$work/units") units)"
