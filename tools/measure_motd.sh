#!/bin/bash
# Measures, under Xvfb, the time from the game's start to its message of the day on screen: with
# the sample service (service/) served on loopback by Python's web server, and with nothing
# listening on the server's port. The splash stays up for 4 s by itself; the target is at most
# 300 ms more than that in both cases. Prints min / median / max over RUNS runs (default 7).
#   tools/measure_motd.sh [BIN_DIR] [RUNS]     (default: build/bin; use a build without sanitizers)
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN_DIR=$(cd "${1:-$ROOT/build/bin}" && pwd)
RUNS=${2:-7}

if [ -z "${GV_MOTD_DISPLAY_READY:-}" ]; then
  export GV_MOTD_DISPLAY_READY=1
  exec timeout -k 10 300 "$ROOT/tools/on_xvfb.sh" bash "$0" "$BIN_DIR" "$RUNS"
fi

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" GORLIDS_TRACE_STARTUP=1
WORK=$(mktemp -d /tmp/gv-motd.XXXXXX)
bash "$ROOT/tools/copy_shipped_game.sh" "$ROOT" "$WORK/game"
export XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$XDG_CONFIG_HOME/gorlids"
PID="" SERVER=""
trap '[ -n "$PID" ] && kill "$PID" 2>/dev/null; [ -n "$SERVER" ] && kill "$SERVER" 2>/dev/null; rm -rf "$WORK"' EXIT

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
use_server() { printf '[Online]\nServer=%s\n' "$1" >"$XDG_CONFIG_HOME/gorlids/gorlids.ini"; }

# One start: milliseconds from just before the program's exec to the message of the day mapped.
one_run() {
  : >"$WORK/log"
  (cd "$WORK/game" && date +%s%N >"$WORK/t0" && exec "$BIN_DIR/gorlids" 2>"$WORK/log") &
  PID=$!
  local i
  for ((i = 0; i < 1500; i++)); do
    grep -q motd-mapped "$WORK/log" 2>/dev/null && break
    sleep 0.01
  done
  local t1; t1=$(awk '/motd-mapped/ { print $2; exit }' "$WORK/log")
  kill "$PID" 2>/dev/null
  wait "$PID" 2>/dev/null
  PID=""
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

PORT=$(free_port)
(cd "$ROOT/service" && exec python3 -m http.server "$PORT" --bind 127.0.0.1 >/dev/null 2>&1) &
SERVER=$!
sleep 0.5
use_server "127.0.0.1:$PORT"
times=()
for ((run = 0; run < RUNS; run++)); do times+=($(one_run)); done
report "start to message of the day, sample service on loopback" "${times[@]}"

kill "$SERVER" 2>/dev/null
wait "$SERVER" 2>/dev/null
SERVER=""
use_server "127.0.0.1:$(free_port)"
times=()
for ((run = 0; run < RUNS; run++)); do times+=($(one_run)); done
report "start to message of the day, nothing listening" "${times[@]}"
