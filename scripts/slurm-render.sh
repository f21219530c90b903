#!/usr/bin/env bash
# Renders a frame sequence on a Slurm cluster: one array job whose tasks each render a contiguous
# chunk of the frames (tavikblur render --chunk slurm), one log per task, and a final job, started
# when every task has ended however it ended, that lists exactly the frames missing.
#
#   slurm-render.sh [OPTIONS] INPUT OUTPUT --frames FIRST-LAST [RENDER OPTIONS]
#
#   --tasks N          tasks of the array job (default 4; at most the number of frames)
#   --logs DIR         folder for the job scripts and logs (default tavikblur-logs/<time>)
#   --tavikblur PATH   the renderer the tasks run (default: tavikblur on PATH)
#   --sbatch OPTION    passed to both sbatch calls, e.g. --sbatch --partition=render (repeatable)
#   --wait             wait for the final job, print its report and exit with its status
#
# INPUT, OUTPUT, --frames and RENDER OPTIONS are those of `tavikblur render`. The folders must be
# the same paths on every node (a shared file system); the jobs run in the current folder.
#
#   slurm-render.sh --check-frames OUTPUT FIRST-LAST LOGS TASKS
#
# is the final job's work: each missing frame of OUTPUT, each task that failed or left no exit
# status, exit 1 when anything is missing.
set -euo pipefail

die() {
  echo "${0##*/}: $*" >&2
  exit 2
}

# The file name of frame $2 in pattern $1, as tavikblur spells it: a run of '#' (four digits each)
# and '@' (one digit each), or printf's %d / %0Nd.
frame_path() {
  local pattern=$1 frame=$2 field number
  if [[ $pattern =~ [#@]+ ]]; then
    field=${BASH_REMATCH[0]}
    local hashes=${field//[^#]/} ats=${field//[^@]/}
    printf -v number '%0*d' $((${#hashes} * 4 + ${#ats})) "$frame"
  elif [[ $pattern =~ %(0[0-9]{1,3})?d ]]; then
    field=${BASH_REMATCH[0]}
    # shellcheck disable=SC2059 # the field is a checked %d or %0Nd
    printf -v number "$field" "$frame"
  else
    die "OUTPUT '$pattern' has no frame number field (#, @ or %04d)"
  fi
  printf '%s\n' "${pattern/"$field"/$number}"
}

# "3 4 5 9" -> "3-5, 9"
as_ranges() {
  local out="" first="" last=""
  for frame in "$@"; do
    if [[ -n $first && $frame -eq $((last + 1)) ]]; then
      last=$frame
      continue
    fi
    [[ -n $first ]] && out+="$([[ $first -eq $last ]] && echo "$first" || echo "$first-$last"), "
    first=$frame
    last=$frame
  done
  [[ -n $first ]] && out+="$([[ $first -eq $last ]] && echo "$first" || echo "$first-$last")"
  printf '%s\n' "$out"
}

check_frames() {
  local output=$1 range=$2 logs=$3 tasks=$4
  local first=${range%-*} last=${range#*-} missing=() failed=0
  for ((task = 1; task <= tasks; ++task)); do
    local log="$logs/task-$task.log" status
    status=$(sed -n 's/^tavikblur-task: exit status \([0-9]*\)$/\1/p' "$log" 2>/dev/null | tail -n 1)
    if [[ -z $status ]]; then
      echo "task $task: no exit status (killed, timed out or never started); see $log"
      failed=$((failed + 1))
    elif [[ $status -ne 0 ]]; then
      echo "task $task: failed with exit status $status: $(grep -m 1 '^tavikblur: ' "$log" || true)"
      failed=$((failed + 1))
    fi
  done
  for ((frame = first; frame <= last; ++frame)); do
    [[ -s $(frame_path "$output" "$frame") ]] || missing+=("$frame")
  done
  local total=$((last - first + 1))
  if [[ ${#missing[@]} -eq 0 && $failed -eq 0 ]]; then
    echo "all $total frames of $output rendered ($first-$last) by $tasks tasks"
    return 0
  fi
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "missing ${#missing[@]} of $total frames of $output: $(as_ranges "${missing[@]}")"
  fi
  return 1
}

if [[ ${1:-} == --check-frames ]]; then
  [[ $# -eq 5 ]] || die "--check-frames needs OUTPUT FIRST-LAST LOGS TASKS"
  check_frames "$2" "$3" "$4" "$5"
  exit
fi

tasks=4
logs=""
tavikblur=""
sbatch_options=()
wait=false
while [[ $# -gt 0 && $1 == --* ]]; do
  case $1 in
    --tasks) tasks=${2:-} && shift ;;
    --logs) logs=${2:-} && shift ;;
    --tavikblur) tavikblur=${2:-} && shift ;;
    --sbatch) sbatch_options+=("${2:-}") && shift ;;
    --wait) wait=true ;;
    *) die "unknown option '$1' before INPUT (allowed: --tasks, --logs, --tavikblur, --sbatch, --wait)" ;;
  esac
  shift
done
[[ $# -ge 2 ]] || die "usage: slurm-render.sh [OPTIONS] INPUT OUTPUT --frames FIRST-LAST [RENDER OPTIONS]"
output=$2
render_args=("$@")
frames=""
for ((i = 2; i < ${#render_args[@]}; ++i)); do
  case ${render_args[i]} in
    --frames) frames=${render_args[i + 1]:-} ;;
    --frames=*) frames=${render_args[i]#--frames=} ;;
    --chunk | --chunk=*) die "the tasks choose their own chunk; leave out --chunk" ;;
  esac
done
[[ $frames =~ ^([0-9]+)-([0-9]+)$ ]] || die "--frames FIRST-LAST is needed, e.g. --frames 1-240 (got '$frames')"
frame_count=$((BASH_REMATCH[2] - BASH_REMATCH[1] + 1))
[[ $frame_count -ge 1 ]] || die "--frames $frames: FIRST is after LAST"
[[ $tasks =~ ^[1-9][0-9]*$ ]] || die "--tasks '$tasks' is not a whole number of at least 1"
((tasks <= frame_count)) || die "--tasks $tasks: $frame_count frames cannot fill $tasks tasks; use at most $frame_count"
frame_path "$output" 0 >/dev/null

if [[ -z $tavikblur ]]; then
  tavikblur=$(command -v tavikblur) || die "tavikblur is not on PATH; give --tavikblur PATH"
fi
tavikblur=$(readlink -f "$tavikblur")
[[ -x $tavikblur ]] || die "--tavikblur '$tavikblur' is not an executable"
command -v sbatch >/dev/null || die "sbatch not found: this machine is not a Slurm submit host"
[[ -n $logs ]] || logs="tavikblur-logs/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$logs"
logs=$(readlink -f "$logs")
# A log left by an earlier run in the same folder would speak for a task that never started.
rm -f "$logs"/task-*.log "$logs/check.log"

# The jobs run copies kept with their logs, so that a later edit cannot change a running job.
cp "$(readlink -f "$0")" "$logs/slurm-render.sh"
cat >"$logs/task.sh" <<EOF
#!/usr/bin/env bash
# One task of the array: its chunk of the frames, then its exit status for the final job.
$(printf '%q ' "$tavikblur" render "${render_args[@]}")--chunk slurm
status=\$?
echo "tavikblur-task: exit status \$status"
exit \$status
EOF
cat >"$logs/check.sh" <<EOF
#!/usr/bin/env bash
exec bash $(printf '%q ' "$logs/slurm-render.sh" --check-frames "$output" "$frames" "$logs" "$tasks")
EOF

array_job=$(sbatch --parsable --job-name=tavikblur --array="1-$tasks" \
  --output="$logs/task-%a.log" "${sbatch_options[@]}" "$logs/task.sh")
array_job=${array_job%%;*}
check_options=(--parsable --job-name=tavikblur-check --dependency="afterany:$array_job"
  --kill-on-invalid-dep=no --output="$logs/check.log" "${sbatch_options[@]}")
$wait && check_options+=(--wait)
echo "submitted array job $array_job: $frame_count frames of $output in $tasks tasks"
echo "task logs: $logs/task-<1..$tasks>.log; the final report goes to $logs/check.log"
status=0
check_job=$(sbatch "${check_options[@]}" "$logs/check.sh") || status=$?
echo "final check: job ${check_job%%;*}"
if $wait; then
  cat "$logs/check.log"
  exit $status
fi
