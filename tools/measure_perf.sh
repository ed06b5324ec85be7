#!/bin/bash
# Measures the game under Xvfb as a player runs it, over several runs (min / median / max):
#  - start to the splash on screen, against a bare gtkmm window started the same way;
#  - CPU of the game and of the X server together (the drawing happens in the server) over 20 s of
#    single-player play and over 10 s at the pause screen;
#  - resident memory while playing.
# The game starts as a player's does: the splash, the message of the day with the sample service's
# news on loopback, the greeting, the main menu and the options; the keys that steer the worm go
# over one X connection (tools/gtk/xtest_keys), as a keyboard's do.
#   tools/measure_perf.sh [BIN_DIR] [RUNS]   (default: build/bin, 3 runs; use a build without
#                                             sanitizers, e.g. build-rel from
#                                             cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release
#                                             -DGV_TESTS=OFF)
# Targets: splash at most 1.5 x the bare window, play at most 2.5 % of one core (game and X server),
# pause 0 %, memory at most 60 MB.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN_DIR=$(cd "${1:-$ROOT/build/bin}" && pwd)
RUNS=${2:-3}
source "$ROOT/tools/figures_lib.bash"
export GV_FIGURES_TRACE_STARTUP=1

start_x_server
serve_sample_service

wait_line() {  # file, pattern, seconds
  local i
  for ((i = 0; i < $3 * 100; i++)); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.01
  done
  return 1
}

# ---- Start-up: the splash against a bare gtkmm window, alternately ----
fresh_game
game_ms=()
bare_ms=()
for run in $(seq $((RUNS + 4))); do
  start_game
  if wait_line "$WORK/log" splash-mapped 10; then
    t1=$(awk '/splash-mapped/ { print $2; exit }' "$WORK/log")
    game_ms+=($(((t1 - $(cat "$WORK/t0")) / 1000000)))
  fi
  stop_game
  : >"$WORK/bare"
  t0=$(date +%s%N)
  "$BIN_DIR/bare_window" >"$WORK/bare" 2>/dev/null &
  PID=$!
  if wait_line "$WORK/bare" mapped 10; then
    t1=$(awk '/mapped/ { print $2; exit }' "$WORK/bare")
    bare_ms+=($(((t1 - t0) / 1000000)))
  fi
  stop_game
done
echo "start to splash mapped (ms, min / median / max of ${#game_ms[@]}): $(stats "${game_ms[@]}")"
echo "bare gtkmm window mapped (ms, min / median / max of ${#bare_ms[@]}): $(stats "${bare_ms[@]}")"
awk -v g="$(median "${game_ms[@]}")" -v b="$(median "${bare_ms[@]}")" \
  'BEGIN { printf "splash / bare window (medians): %.2f (target <= 1.5)\n", g / b }'

# Steers the worm round a small square so that it stays alive.
steer() {  # seconds
  local end=$((SECONDS + $1))
  while [ $SECONDS -lt $end ]; do
    for k in Up Left Down Right; do
      key "$k"
      sleep 0.2
    done
  done
}

# CPU share of one core used by the game and the X server over `sleep`/`steer` of $2 seconds, as
# "game x total" in SHARE. (In this shell: the key sender's pipe is not open in a subshell.)
share() {  # command seconds
  local g0 x0 s0 g1 x1 s1
  g0=$(cpu_ticks "$PID"); x0=$(cpu_ticks "$XPID"); s0=$(date +%s%N)
  "$1" "$2"
  g1=$(cpu_ticks "$PID"); x1=$(cpu_ticks "$XPID"); s1=$(date +%s%N)
  SHARE=$(awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v t="$TICK" -v ns=$((s1 - s0)) \
    'BEGIN { s = ns / 1e9 * t / 100; printf "%.2f %.2f %.2f", g / s, x / s, (g + x) / s }')
}

play_game=(); play_x=(); play_total=(); pause_total=(); rss=()
for run in $(seq "$RUNS"); do
  fresh_game
  start_game
  into_single_player || { echo "run $run: no game within 40 s"; stop_game; continue; }
  keys_open
  steer 2
  share steer 20
  read -r g x t <<<"$SHARE"
  play_game+=("$g"); play_x+=("$x"); play_total+=("$t")
  rss+=("$(rss_mb "$PID")")
  key space
  wait_for 5 shown '^G O R L I D S   V R A K K A$'
  sleep 1
  share sleep 10
  read -r g x t <<<"$SHARE"
  pause_total+=("$t")
  keys_close
  stop_game
done
echo "CPU while playing, % of one core (min / median / max of ${#play_total[@]} runs of 20 s):"
echo "  game $(stats "${play_game[@]}"), X server $(stats "${play_x[@]}"), together $(stats "${play_total[@]}") (target <= 2.5)"
echo "CPU at the pause screen, game and X server together: $(stats "${pause_total[@]}") % (target 0)"
echo "resident memory while playing (MB): $(stats "${rss[@]}") (target <= 60)"
