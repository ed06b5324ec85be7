#!/bin/bash
# Measures the game under Xvfb as a player runs it, over several runs (min / median / max):
#  - start to the splash on screen, against a bare gtkmm window started the same way;
#  - CPU of the game and of the X server together (the drawing happens in the server) over 20 s of
#    single-player play and over 10 s at the pause screen;
#  - resident memory while playing.
#   tools/measure_perf.sh [BIN_DIR] [RUNS]   (default: build/bin, 3 runs; use a build without
#                                             sanitizers, e.g. build-rel from
#                                             cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release)
# Targets: splash at most 1.5 x the bare window, play at most 2.5 % of one core (game and X server),
# pause 0 %, memory at most 60 MB.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN_DIR=$(cd "${1:-$ROOT/build/bin}" && pwd)
RUNS=${2:-3}

# Our own X server, so that its CPU can be counted.
for n in $(seq 90 120); do [ -e "/tmp/.X$n-lock" ] || { DISPLAY_NUMBER=$n; break; }; done
Xvfb ":$DISPLAY_NUMBER" -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
XPID=$!
export DISPLAY=":$DISPLAY_NUMBER"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

# Only what the measuring needs: the program sets up the rest of its environment itself, as it
# does for a player.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" GORLIDS_TRACE_STARTUP=1
WORK=$(mktemp -d /tmp/gv-perf.XXXXXX)
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME"
PID=""
trap '[ -n "$PID" ] && kill "$PID" 2>/dev/null; kill "$XPID" 2>/dev/null; rm -rf "$WORK"' EXIT
TICK=$(getconf CLK_TCK)

# A fresh game folder of the shipped files only, whatever a player left in data/.
fresh_game() {
  rm -rf "$WORK/game"
  bash "$ROOT/tools/copy_shipped_game.sh" "$ROOT" "$WORK/game"
}

# CPU ticks (user + system) process $1 has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

wait_line() {  # file, pattern, seconds
  local i
  for ((i = 0; i < $3 * 100; i++)); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.01
  done
  return 1
}

# min / median / max of the numbers given.
stats() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
  if (NR == 0) { print "none"; exit }
  m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "%s / %s / %s", v[1], m, v[NR] }'; }
median() { stats "$@" | awk -F' / ' '{ print $2 }'; }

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

# ---- Start-up: the splash against a bare gtkmm window, alternately ----
fresh_game
game_ms=()
bare_ms=()
for run in $(seq $((RUNS + 4))); do
  start
  if wait_line "$WORK/log" splash-mapped 10; then
    t1=$(awk '/splash-mapped/ { print $2; exit }' "$WORK/log")
    game_ms+=($(((t1 - $(cat "$WORK/t0")) / 1000000)))
  fi
  stop
  : >"$WORK/bare"
  t0=$(date +%s%N)
  "$BIN_DIR/bare_window" >"$WORK/bare" 2>/dev/null &
  PID=$!
  if wait_line "$WORK/bare" mapped 10; then
    t1=$(awk '/mapped/ { print $2; exit }' "$WORK/bare")
    bare_ms+=($(((t1 - t0) / 1000000)))
  fi
  stop
done
echo "start to splash mapped (ms, min / median / max of ${#game_ms[@]}): $(stats "${game_ms[@]}")"
echo "bare gtkmm window mapped (ms, min / median / max of ${#bare_ms[@]}): $(stats "${bare_ms[@]}")"
awk -v g="$(median "${game_ms[@]}")" -v b="$(median "${bare_ms[@]}")" \
  'BEGIN { printf "splash / bare window (medians): %.2f (target <= 1.5)\n", g / b }'

# Into a single-player game through the main menu, greeting first (no records yet): whatever shows,
# the key or click a player would give it.
into_game() {
  local until=$((SECONDS + 30)) win="" box id clicked=0
  while [ $SECONDS -lt $until ]; do
    win=$(xdotool search --onlyvisible --name '^GET READY!$' 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    for title in 'Welcome to Gorlids Vrakka!' 'Single Player Options'; do
      box=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1)
      if [ -n "$box" ]; then
        xdotool windowfocus --sync "$box" 2>/dev/null || xdotool windowfocus "$box"
        xdotool key Return
        sleep 0.3
        continue 2
      fi
    done
    # The main menu: the single player panel (once in a while, should a click go astray).
    if [ $((SECONDS - clicked)) -ge 2 ]; then
      for id in $(xdotool search --onlyvisible --pid "$PID" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        [ "${WIDTH}x${HEIGHT}" = 350x293 ] || continue
        sleep 0.3  # the greeting may still be on its way
        xdotool search --onlyvisible --name '^Welcome to Gorlids Vrakka!$' >/dev/null 2>&1 && break
        xdotool mousemove --sync $((X + 70)) $((Y + 160)) click 1
        clicked=$SECONDS
      done
    fi
    sleep 0.05
  done
  [ -n "$win" ] || { echo "no countdown window within 30 s"; return 1; }
  while xdotool search --onlyvisible --name '^GET READY!$' >/dev/null 2>&1; do sleep 0.05; done
  MAIN=$(xdotool search --onlyvisible --name '^Gorlids Vrakka' | head -n 1)
  xdotool windowfocus --sync "$MAIN"
}

# Steers the worm round a small square so that it stays alive.
steer() {  # seconds
  local end=$((SECONDS + $1))
  while [ $SECONDS -lt $end ]; do
    for key in Up Left Down Right; do
      xdotool key "$key"
      sleep 0.2
    done
  done
}

# CPU share of one core used by the game and the X server over `sleep`/`steer` of $2 seconds.
share() {  # command seconds -> prints "game x total"
  local g0 x0 s0 g1 x1 s1
  g0=$(cpu_ticks "$PID"); x0=$(cpu_ticks "$XPID"); s0=$(date +%s%N)
  "$1" "$2"
  g1=$(cpu_ticks "$PID"); x1=$(cpu_ticks "$XPID"); s1=$(date +%s%N)
  awk -v g=$((g1 - g0)) -v x=$((x1 - x0)) -v t="$TICK" -v ns=$((s1 - s0)) \
    'BEGIN { s = ns / 1e9 * t / 100; printf "%.2f %.2f %.2f", g / s, x / s, (g + x) / s }'
}

play_game=(); play_x=(); play_total=(); pause_total=(); rss=()
for run in $(seq "$RUNS"); do
  fresh_game
  start
  into_game || exit 1
  steer 2
  read -r g x t < <(share steer 20)
  play_game+=("$g"); play_x+=("$x"); play_total+=("$t")
  rss+=("$(awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$PID/status")")
  xdotool key space
  for ((i = 0; i < 100; i++)); do
    xdotool search --onlyvisible --name '^G O R L I D S   V R A K K A$' >/dev/null 2>&1 && break
    sleep 0.05
  done
  sleep 1
  read -r g x t < <(share sleep 10)
  pause_total+=("$t")
  stop
done
echo "CPU while playing, % of one core (min / median / max of $RUNS runs of 20 s):"
echo "  game $(stats "${play_game[@]}"), X server $(stats "${play_x[@]}"), together $(stats "${play_total[@]}") (target <= 2.5)"
echo "CPU at the pause screen, game and X server together: $(stats "${pause_total[@]}") % (target 0)"
echo "resident memory while playing (MB): $(stats "${rss[@]}") (target <= 60)"
