#!/usr/bin/env bash
# Whole-process timings of the renderer beside an oiiotool copy of the same files (the same read
# and the same write, no blur), and the split --stats reports:
#   - one 3840x2160 float EXR at the default settings: tavikblur wall / oiiotool copy wall;
#   - a 1920x1080 float EXR sequence at --amount 20 --repeat 3: wall / (read + set-up + render +
#     store + write from --stats), and wall / an oiiotool copy of every frame;
#   - peak resident set of the 4K render / the frame's own buffers (input and output worlds, the
#     module's two colour planes and its mask);
#   - the module's targets, side by side in the same run (bench/targets.py): a whole 4K float
#     frame at the defaults through the entry point / its passes alone, OpenCV's separable filter
#     over the whole opaque 4K frame / tavikblur's render_ms at radius 50 and 500, and OpenCV's
#     pass / ours at radius 5. These need the `bench` preset, which this script builds.
# TAVIK_BENCH_FRAMES sets the sequence length (48 by default), TAVIK_BENCH_ROUNDS the turns of the
# 4K comparison and of the render times beside OpenCV (3), TAVIK_BENCH_FRAME_TURNS those of the
# frame through the host and its passes alone (7). Uses build/release; the frames are made
# by oiiotool in a scratch folder that is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh scripts/debian-packages.txt scripts/debian-packages-bench.txt
source scripts/build-lib.sh
build_preset bench
repo=$PWD
frames=${TAVIK_BENCH_FRAMES:-48}
tavikblur=$PWD/build/release/renderer/tavikblur
[ -x "$tavikblur" ] || { echo "build the release preset first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

wall() {  # seconds of wall time of one run of the command
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
stat_sum() {  # sum of the --stats lines named in $2.. of the file $1, in seconds
  local file=$1
  shift
  local total=0
  for key in "$@"; do
    total=$(echo "$total + $(grep "^$key=" "$file" | cut -d= -f2) / 1000" | bc -l)
  done
  echo "$total"
}

oiiotool --pattern noise:type=uniform 3840x2160 4 -d float --compression zip -o uhd.exr
# One run of each varies by a few tenths of a second with what the machine did just before (its
# memory's first touch above all), so the two commands take turns and each gives its median.
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
copies=()
renders=()
for ((round = 0; round < ${TAVIK_BENCH_ROUNDS:-3}; ++round)); do
  copies+=("$(wall oiiotool uhd.exr --compression zip -o copy.exr)")
  rm -f out.exr
  renders+=("$(wall "$tavikblur" render uhd.exr out.exr)")
done
copy=$(median "${copies[@]}")
render=$(median "${renders[@]}")
printf '4K float frame, %d turns each: tavikblur %s s, oiiotool copy %s s\n' "${#renders[@]}" \
  "$(printf '%.2f ' "${renders[@]}")" "$(printf '%.2f ' "${copies[@]}")"
"$tavikblur" render uhd.exr out.exr --stats -q > uhd-stats.txt
printf '4K float frame: tavikblur %.2f s, oiiotool copy %.2f s (medians), ratio %.2f (target <= 1.1)\n' \
  "$render" "$copy" "$(echo "$render / $copy" | bc -l)"
sed 's/^/  /' uhd-stats.txt
peak=$(grep '^peak_memory_mb=' uhd-stats.txt | cut -d= -f2)
pixels=$((3840 * 2160))
buffers=$(echo "$pixels * (2 * 16 + 2 * 12 + 1) / 1048576" | bc -l)
printf '  peak %.0f MB / frame buffers %.0f MB = %.2f (target <= 1.5)\n' \
  "$peak" "$buffers" "$(echo "$peak / $buffers" | bc -l)"

oiiotool --pattern noise:type=uniform 1920x1080 4 -d float --compression zip -o hd.exr
for ((i = 1; i <= frames; ++i)); do cp hd.exr "$(printf 'shot.%04d.exr' "$i")"; done
seq_copy_start=$(date +%s.%N)
for ((i = 1; i <= frames; ++i)); do
  name=$(printf '%04d' "$i")
  oiiotool "shot.$name.exr" --compression zip -o "copy.$name.exr" > /dev/null 2>&1
done
seq_copy=$(echo "$(date +%s.%N) - $seq_copy_start" | bc -l)
seq_start=$(date +%s.%N)
"$tavikblur" render "shot.#.exr" "blurred.#.exr" --amount 20 --repeat 3 --stats -q > seq-stats.txt
seq_wall=$(echo "$(date +%s.%N) - $seq_start" | bc -l)
serial=$(stat_sum seq-stats.txt read_ms setup_ms render_ms store_ms write_ms)
printf '%d-frame 1080p sequence: wall %.2f s, serial parts %.2f s (ratio %.2f, target <= 0.7), ' \
  "$frames" "$seq_wall" "$serial" "$(echo "$seq_wall / $serial" | bc -l)"
printf 'oiiotool copies %.2f s (ratio %.2f, target <= 1.2)\n' \
  "$seq_copy" "$(echo "$seq_wall / $seq_copy" | bc -l)"
sed 's/^/  /' seq-stats.txt

# The module's targets: OpenCV's peer at one repetition of radius r against the renderer's
# render_ms on an opaque float frame, and whole frames against their passes, in the same run.
oiiotool --pattern noise:type=uniform 3840x2160 3 -d float --compression zip -o opaque.exr
render_args=()
for radius in 50 500; do
  # Each a new process, as a user's render is: the median of the turns' render_ms.
  times=()
  for ((round = 0; round < ${TAVIK_BENCH_ROUNDS:-3}; ++round)); do
    "$tavikblur" render opaque.exr "opaque-$radius.exr" --amount "$radius" --repeat 1 --stats -q \
      > "opaque-$radius-stats.txt"
    times+=("$(grep '^render_ms=' "opaque-$radius-stats.txt" | cut -d= -f2)")
  done
  printf 'render_ms at r = %d, %d turns: %s\n' "$radius" "${#times[@]}" "${times[*]}"
  render_args+=("$radius=$(median "${times[@]}")")
done
# A frame through the host and its passes alone take turns in a random order, several times each,
# and count by their medians: the machine's other work then falls on both sides alike.
OMP_WAIT_POLICY=passive "$repo/build/bench/bench/tavik_pass_bench" --benchmark_filter='DefaultFrame' \
  --benchmark_repetitions="${TAVIK_BENCH_FRAME_TURNS:-7}" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_out=frame.json --benchmark_out_format=json > /dev/null
OMP_WAIT_POLICY=passive "$repo/build/bench/bench/tavik_pass_bench" \
  --benchmark_filter='OpenCvSepFilter/frame:2160/radius:(5|50|500)/|PassBenchmark/frame:2160/masked:0/radius:5/legacy:0/column:./fast:1' \
  --benchmark_out=module.json --benchmark_out_format=json > /dev/null
python3 "$repo/bench/targets.py" frame.json module.json "${render_args[@]}"
