#!/usr/bin/env bash
# A real single-node Slurm cluster on this machine, started and stopped by this test: munged with
# a key of its own, slurmctld and slurmd on localhost with a throwaway configuration (no cgroups:
# proctrack/linuxproc, task/none), everything under one temporary folder.
#
# A 24-frame sequence goes through scripts/slurm-render.sh as an array of 4 tasks; every frame
# must equal the local render byte for byte and each task must have rendered its own 6 frames.
# Then one task's chunk is made to fail, and the final job must name the task and exactly the
# frames missing.
#
#   slurm-array-test.sh TAVIKBLUR SLURM_RENDER_SH
set -euo pipefail
tavikblur=$(readlink -f "$1")
slurm_render=$(readlink -f "$2")

for tool in munged mungekey slurmctld slurmd sbatch sinfo oiiotool ss; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: $tool not found; scripts/install-deps.sh installs it" >&2; exit 1; }
done

# Short: munge's socket path must fit a Unix socket address.
tmp=$(mktemp -d /tmp/tavik-slurm.XXXXXX)
stop_daemon() {
  local pid_file=$1 pid
  [[ -s $pid_file ]] || return 0
  pid=$(cat "$pid_file")
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.2
  done
  kill -KILL "$pid" 2>/dev/null || true
}
cleanup() {
  local status=$?
  stop_daemon "$tmp/run/slurmd.pid"
  stop_daemon "$tmp/run/slurmctld.pid"
  stop_daemon "$tmp/run/munged.pid"
  if [[ $status -ne 0 ]]; then
    for log in "$tmp"/log/*.log "$tmp"/logs*/*.log; do
      [[ -f $log ]] && { echo "== $log"; tail -n 20 "$log"; }
    done
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 5))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}

free_port() {
  local port
  for port in $(shuf -i 20000-60000 -n 100); do
    [[ -z $(ss -Htan "( sport = :$port )") && $port != "${1:-}" ]] && { echo "$port"; return; }
  done
  fail "no free TCP port"
}

mkdir -p "$tmp"/{munge,run,log,spool/ctld,spool/d,work}
chmod 700 "$tmp/munge"
mungekey --create --keyfile="$tmp/munge/munge.key"
munged --force --key-file="$tmp/munge/munge.key" --socket="$tmp/munge/socket" \
  --pid-file="$tmp/run/munged.pid" --log-file="$tmp/log/munged.log" \
  --seed-file="$tmp/munge/seed"
wait_for 10 test -S "$tmp/munge/socket" || fail "munged did not start"

node=$(hostname -s)
ctld_port=$(free_port)
slurmd_port=$(free_port "$ctld_port")
export SLURM_CONF=$tmp/slurm.conf
cat >"$SLURM_CONF" <<EOF
ClusterName=taviktest
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$tmp/munge/socket
CredType=cred/munge
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
StateSaveLocation=$tmp/spool/ctld
SlurmdSpoolDir=$tmp/spool/d
SlurmctldPidFile=$tmp/run/slurmctld.pid
SlurmdPidFile=$tmp/run/slurmd.pid
SlurmctldLogFile=$tmp/log/slurmctld.log
SlurmdLogFile=$tmp/log/slurmd.log
$(slurmd -C | head -n 1) NodeAddr=127.0.0.1 State=UNKNOWN
PartitionName=test Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF
slurmctld -i
wait_for 30 sinfo || fail "slurmctld did not answer"
slurmd
node_idle() { [[ $(sinfo -h -n "$node" -o %t) == idle ]]; }
wait_for 60 node_idle || fail "node $node did not become idle: $(sinfo -h -o '%t %E')"

cd "$tmp/work"
for frame in $(seq 1 24); do
  oiiotool --pattern "noise:type=uniform:min=-0.3:max=1:seed=$frame" 40x24 4 -d uint8 \
    -o "$(printf 'in.%04d.png' "$frame")"
done
render=(--frames 1-24 --amount 6 --repeat 2)
"$tavikblur" render in.#.png local.#.png "${render[@]}" >/dev/null

report=$(timeout 300 bash "$slurm_render" --tasks 4 --logs "$tmp/logs" --tavikblur "$tavikblur" \
  --wait in.#.png cluster.#.png "${render[@]}") || fail "slurm-render.sh failed: $report"
grep -qx "all 24 frames of cluster.#.png rendered (1-24) by 4 tasks" <<<"$report" ||
  fail "unexpected report: $report"
for frame in $(seq 1 24); do
  name=$(printf '%04d.png' "$frame")
  cmp -s "local.$name" "cluster.$name" || fail "frame $frame differs from the local render"
done
# 24 frames in 4 tasks: 6 each, in order.
for task in 1 2 3 4; do
  log=$tmp/logs/task-$task.log
  rendered=$(grep -o 'frame [0-9]*: cluster' "$log" | grep -o '[0-9]*' | tr '\n' ' ')
  expected=$(seq $((task * 6 - 5)) $((task * 6)) | tr '\n' ' ')
  [[ $rendered == "$expected" ]] || fail "task $task rendered frames '$rendered', not '$expected'"
done

# A missing input fails the third task's chunk (frames 13-18) before it renders anything.
mv in.0015.png aside.png
status=0
report=$(timeout 300 bash "$slurm_render" --tasks 4 --logs "$tmp/logs-failed" \
  --tavikblur "$tavikblur" --wait in.#.png again.#.png "${render[@]}") || status=$?
[[ $status -ne 0 ]] || fail "a failed task was reported as success: $report"
expected="task 3: failed with exit status 1: tavikblur: frame 15: input file 'in.0015.png' does not exist
missing 6 of 24 frames of again.#.png: 13-18"
[[ $(grep -v '^submitted\|^task logs\|^final check' <<<"$report") == "$expected" ]] ||
  fail "unexpected report of the failed run: $report"
for frame in 13 14 15 16 17 18; do
  [[ -z $(find . -name "again.*$frame.png*") ]] || fail "frame $frame of the failed task left a file"
done
echo "PASS: 24 frames in 4 array tasks equal the local render; a failed task's frames reported"
