#!/bin/bash
# Measures, under Xvfb, the time from the game's start to its message of the day on screen: with
# the sample service (service/) served on loopback by Python's web server, and with nothing
# listening on the server's port. The splash stays up for 4 s by itself; the target is at most
# 300 ms more than that in both cases. Prints min / median / max over RUNS runs (default 7).
#   tools/measure_motd.sh [BIN_DIR] [RUNS]     (default: build/bin; use a build without sanitizers)
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN_DIR=$(cd "${1:-$ROOT/build/bin}" && pwd)
RUNS=${2:-7}
source "$ROOT/tools/figures_lib.bash"
export GV_FIGURES_TRACE_STARTUP=1

( sleep 300; kill -TERM $$ 2>/dev/null ) &
figures_on_exit "kill $! 2>/dev/null"
start_x_server
fresh_game

# One start: milliseconds from just before the program's exec to the message of the day mapped.
one_run() {
  start_game
  local i
  for ((i = 0; i < 1500; i++)); do
    grep -q motd-mapped "$WORK/log" 2>/dev/null && break
    sleep 0.01
  done
  local t1; t1=$(awk '/motd-mapped/ { print $2; exit }' "$WORK/log")
  stop_game
  [ -n "$t1" ] && echo $(((t1 - $(cat "$WORK/t0")) / 1000000))
}

report() {  # label, times...
  local label=$1; shift
  if [ $# -eq 0 ]; then echo "$label: no message of the day seen"; return; fi
  local sorted; sorted=($(printf '%s\n' "$@" | sort -n))
  local n=${#sorted[@]}
  echo "$label (ms, $n runs): min ${sorted[0]}, median ${sorted[$((n / 2))]}, max ${sorted[$((n - 1))]}" \
    "(target <= 4300)"
}

serve_sample_service
times=()
for ((run = 0; run < RUNS; run++)); do times+=($(one_run)); done
report "start to message of the day, sample service on loopback" "${times[@]}"

use_online_server "127.0.0.1:$(free_port)"
times=()
for ((run = 0; run < RUNS; run++)); do times+=($(one_run)); done
report "start to message of the day, nothing listening" "${times[@]}"
