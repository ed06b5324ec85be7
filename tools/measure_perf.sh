#!/bin/bash
# Measures the game under Xvfb as a player runs it: time from start to the splash on screen, the
# CPU share of the game process over 20 s of single-player play and over 10 s at the pause
# screen, and its resident memory while playing.
#   tools/measure_perf.sh [BIN_DIR]      (default: build/bin; use a build without sanitizers)
# Targets: splash within 80 ms, play at most 2 % of one core, pause about 0 %, memory at most 40 MB
# (while playing in silence, and just after sounds, with the sound library loaded).
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN_DIR=$(cd "${1:-$ROOT/build/bin}" && pwd)

if [ -z "${GV_PERF_DISPLAY_READY:-}" ]; then
  export GV_PERF_DISPLAY_READY=1
  exec timeout -k 10 300 xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$BIN_DIR"
fi

# Only what the measuring needs: the program sets up the rest of its environment itself, as it
# does for a player.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" GORLIDS_TRACE_STARTUP=1
WORK=$(mktemp -d /tmp/gv-perf.XXXXXX)
cp -r "$ROOT/data" "$WORK/game"
PID=""
trap '[ -n "$PID" ] && kill "$PID" 2>/dev/null; rm -rf "$WORK"' EXIT
TICK=$(getconf CLK_TCK)

# CPU ticks (user + system) the process has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

wait_line() {  # file, pattern, seconds
  local i
  for ((i = 0; i < $3 * 100; i++)); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.01
  done
  return 1
}

start() {
  : >"$WORK/log"
  # The wall clock just before the program's own exec: the start the splash time counts from.
  # -Automation leaves out the message of the day: no downloads between the splash and the game.
  (cd "$WORK/game" && date +%s%N >"$WORK/t0" && exec "$BIN_DIR/gorlids" -Automation 2>"$WORK/log") &
  PID=$!
}

stop() {
  kill "$PID" 2>/dev/null
  wait "$PID" 2>/dev/null
  PID=""
}

# ---- Start-up: five runs, each until the splash is mapped ----
times=()
for run in 1 2 3 4 5; do
  start
  if wait_line "$WORK/log" splash-mapped 10; then
    t1=$(awk '/splash-mapped/ { print $2; exit }' "$WORK/log")
    times+=($(((t1 - $(cat "$WORK/t0")) / 1000000)))
  fi
  stop
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
echo "start to splash mapped (ms, 5 runs, sorted): $sorted (target <= 80)"

# ---- Play: steer the worm round a small square so that it stays alive ----
start
# A game folder without records greets the player with a message box first: Return closes it. The
# main menu follows.
win=""
until=$((SECONDS + 30))
while [ $SECONDS -lt $until ]; do
  win=$(xdotool search --onlyvisible --name '^GET READY!$' 2>/dev/null | head -n 1)
  [ -n "$win" ] && break
  welcome=$(xdotool search --onlyvisible --name '^Welcome to Gorlids Vrakka!$' 2>/dev/null | head -n 1)
  if [ -n "$welcome" ]; then
    xdotool windowfocus --sync "$welcome" 2>/dev/null || xdotool windowfocus "$welcome"
    xdotool key Return
    while [ $SECONDS -lt $until ] &&
      xdotool search --onlyvisible --name '^Welcome to Gorlids Vrakka!$' >/dev/null 2>&1; do
      sleep 0.05
    done
  fi
  # The main menu: the single player panel, then OK in the options.
  for id in $(xdotool search --onlyvisible --pid "$PID" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "${WIDTH}x${HEIGHT}" = 350x293 ] || continue
    xdotool mousemove --sync $((X + 70)) $((Y + 160)) click 1
    while [ $SECONDS -lt $until ] && ! xdotool search --onlyvisible --name '^Single Player Options$' >/dev/null 2>&1; do
      sleep 0.05
    done
    options=$(xdotool search --onlyvisible --name '^Single Player Options$' 2>/dev/null | head -n 1)
    [ -n "$options" ] && { xdotool windowfocus --sync "$options"; xdotool key Return; }
  done
  sleep 0.05
done
[ -n "$win" ] || { echo "no countdown window within 30 s"; exit 1; }
while xdotool search --onlyvisible --name '^GET READY!$' >/dev/null 2>&1; do sleep 0.05; done
main=$(xdotool search --onlyvisible --name '^Gorlids Vrakka' | head -n 1)
xdotool windowfocus --sync "$main"

steer() {  # seconds
  local end=$((SECONDS + $1))
  while [ $SECONDS -lt $end ]; do
    for key in Up Left Down Right; do
      xdotool key "$key"
      sleep 0.2
    done
  done
}

steer 1
# The countdown's sounds have just played: the sound library is still loaded.
rss_sound=$(awk '/VmRSS/ { print $2 }' "/proc/$PID/status")
steer 1
c0=$(cpu_ticks "$PID"); s0=$(date +%s%N)
steer 20
c1=$(cpu_ticks "$PID"); s1=$(date +%s%N)
rss=$(awk '/VmRSS/ { print $2 }' "/proc/$PID/status")
awk -v c=$((c1 - c0)) -v t="$TICK" -v ns=$((s1 - s0)) \
  'BEGIN { printf "CPU while playing: %.2f %% of one core over %.1f s (target <= 2 %%)\n", 100 * c / t / (ns / 1e9), ns / 1e9 }'
awk -v k="$rss" 'BEGIN { printf "resident memory while playing: %.1f MB (target <= 40 MB)\n", k / 1024 }'
awk -v k="$rss_sound" 'BEGIN { printf "resident memory just after sounds: %.1f MB (target <= 40 MB)\n", k / 1024 }'
grep -o '0h [0-9]*m [0-9]*s' <<<"$(xdotool getwindowname "$main")" | sed 's/^/game clock: /'

# ---- Pause screen ----
xdotool key space
for ((i = 0; i < 100; i++)); do
  xdotool search --onlyvisible --name '^G O R L I D S   V R A K K A$' >/dev/null 2>&1 && break
  sleep 0.05
done
sleep 1
c0=$(cpu_ticks "$PID"); s0=$(date +%s%N)
sleep 10
c1=$(cpu_ticks "$PID"); s1=$(date +%s%N)
awk -v c=$((c1 - c0)) -v t="$TICK" -v ns=$((s1 - s0)) \
  'BEGIN { printf "CPU at the pause screen: %.2f %% of one core over %.1f s (target 0)\n", 100 * c / t / (ns / 1e9), ns / 1e9 }'
stop
