#!/usr/bin/env bash
# The frei0r plug-in's cost inside ffmpeg: 100 frames of 1920 x 1080 RGBA through
# `-vf frei0r=tavikblur` against the same frames through `-vf null`, per frame, beside the module's
# own render time for one such frame (`tavikblur render --stats`, render_ms); each the median of
# three runs.
# Target: the difference per frame at most 1.2 x render_ms (the plug-in adds no copies beyond the
# module's own). Wall times: run it on a quiet machine, or compare the ratio only.
#   bash bench/frei0r-ffmpeg.sh [BUILD_DIR]      (default build/release, built with its preset)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
[[ -x $build/renderer/tavikblur && -f $build/frei0r/tavikblur.so ]] ||
  { echo "build the release first: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
export FREI0R_PATH=$PWD/$build/frei0r
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=100
ffmpeg -nostdin -v error -f lavfi -i testsrc2=s=1920x1080,format=rgba -frames:v 1 "$work/frame.png"

seconds() {
  local start end
  start=$(date +%s.%N)
  # One frame decoded again for each of the 100, the same work in both runs.
  nice -n 10 ffmpeg -nostdin -v error -loop 1 -framerate 25 -i "$work/frame.png" -frames:v $frames \
    -vf "$1" -f null -
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}

# Turns alternate, and each side's median counts, since one run swings with what the machine did
# just before.
median() { sort -g | sed -n 2p; }
nulls=() filters=()
for turn in 1 2 3; do
  nulls+=("$(seconds null)")
  filters+=("$(seconds "frei0r=tavikblur")")
done
null_s=$(printf '%s\n' "${nulls[@]}" | median)
filter_s=$(printf '%s\n' "${filters[@]}" | median)
render_ms=$(for turn in 1 2 3; do
  nice -n 10 "$build/renderer/tavikblur" render "$work/frame.png" "$work/out.png" -q --stats |
    sed -n 's/^render_ms=//p'
done | median)
awk -v null="$null_s" -v filter="$filter_s" -v n=$frames -v render="$render_ms" 'BEGIN {
  added = (filter - null) * 1000 / n
  printf "ffmpeg -vf null:             %8.1f ms per frame\n", null * 1000 / n
  printf "ffmpeg -vf frei0r=tavikblur: %8.1f ms per frame\n", filter * 1000 / n
  printf "the filter adds:             %8.1f ms per frame\n", added
  printf "module render_ms, one frame: %8.1f ms (median of 3)\n", render
  printf "ratio:                       %8.2f (target <= 1.2)\n", added / render
}'
