#!/bin/bash
# Measures what drawing costs while the game runs: CPU of the game process and of the X server
# together (the script starts its own Xvfb, so it knows the server's pid), as a share of one core,
# with min/median/max over several runs, for
#   single: Slimey playing alone in the normal arena (Help > Play with "Slimey"): meals, growth,
#           sounds, insects on the later levels, the demo banner;
#   match:  four computer worms of 300 segments in the large arena on "hard" (the figures-only
#           start GV_FIGURES_MATCH=hard);
# each with the screen skipping repeated pictures (as shipped) and with every picture copied
# (GV_FIGURES_NO_MEMO=1), to show what the skipping saves.
#   tools/measure_drawing.sh [BIN_DIR]   (default: build/bin; use a Release build without
#                                         sanitizers: cmake -S . -B build-rel
#                                         -DCMAKE_BUILD_TYPE=Release -DGV_TESTS=OFF)
#   RUNS=N (default 3) runs of every case; SECONDS_PER_RUN=S (default 30) measured per run, after
#   WARMUP=S (default 12) seconds of play; CASES="single match" (default both); SHOTS=DIR keeps a
#   screenshot of every run, taken as its measuring starts; XVFB_DISPLAY=N runs the X server on
#   display :N (default: the first free one).
# Targets: single at most 2.5 % of a core for game and X server together; match at most 5 %.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN_DIR=$(cd "${1:-$ROOT/build/bin}" && pwd)
RUNS=${RUNS:-3}
MEASURE=${SECONDS_PER_RUN:-30}
WARMUP=${WARMUP:-12}
CASES=${CASES:-single match}
TICKS=$(getconf CLK_TCK)

export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
WORK=$(mktemp -d /tmp/gv-drawing.XXXXXX)
PID=""
XPID=""
cleanup() {
  [ -n "$PID" ] && kill "$PID" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# Our own X server, on the first free display unless told which.
if [ -n "${XVFB_DISPLAY:-}" ]; then
  Xvfb ":$XVFB_DISPLAY" -screen 0 1280x1024x24 -noreset -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XPID=$!
  echo "$XVFB_DISPLAY" >"$WORK/display"
  for _ in $(seq 100); do
    xdpyinfo -display ":$XVFB_DISPLAY" >/dev/null 2>&1 && break
    sleep 0.05
  done
else
  exec 3>"$WORK/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XPID=$!
  exec 3>&-
fi
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
[ -s "$WORK/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$WORK/display")"

# A fresh game folder of the shipped files only, whatever a player left in data/.
fresh_game() {
  rm -rf "$WORK/game"
  bash "$ROOT/tools/copy_shipped_game.sh" "$ROOT" "$WORK/game"
}

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }

# Starts the game for `case` with the screen's skipping `memo` (on|off); false when it did not get
# into play within 30 s. The match starts straight in play; the single-player game through the
# greeting of a game folder without records, the main menu's single player panel and its options,
# and the countdown, after which Slimey takes over from the Help menu.
start_game() {  # case, memo
  fresh_game
  local env=()
  [ "$2" = off ] && env+=(GV_FIGURES_NO_MEMO=1)
  [ "$1" = match ] && env+=(GV_FIGURES_MATCH=hard)
  (cd "$WORK/game" && exec env "${env[@]}" "$BIN_DIR/gorlids" -Automation 2>"$WORK/stderr") &
  PID=$!
  local until=$((SECONDS + 30)) main
  if [ "$1" = match ]; then
    while [ $SECONDS -lt $until ] && [ -z "$(visible '^Gorlids Vrakka')" ]; do sleep 0.05; done
    [ -n "$(visible '^Gorlids Vrakka')" ]
    return
  fi
  local win="" welcome id options
  while [ $SECONDS -lt $until ]; do
    win=$(visible '^GET READY!$')
    [ -n "$win" ] && break
    welcome=$(visible '^Welcome to Gorlids Vrakka!$')
    if [ -n "$welcome" ]; then
      focus "$welcome"
      xdotool key Return
      while [ $SECONDS -lt $until ] && [ -n "$(visible '^Welcome to Gorlids Vrakka!$')" ]; do
        sleep 0.05
      done
    fi
    for id in $(xdotool search --onlyvisible --pid "$PID" 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id")"
      [ "${WIDTH}x${HEIGHT}" = 350x293 ] || continue
      xdotool mousemove --sync $((X + 70)) $((Y + 160)) click 1
      while [ $SECONDS -lt $until ] && [ -z "$(visible '^Single Player Options$')" ]; do
        sleep 0.05
      done
      options=$(visible '^Single Player Options$')
      [ -n "$options" ] && { focus "$options"; xdotool key Return; }
    done
    sleep 0.05
  done
  [ -n "$win" ] || return 1
  while [ $SECONDS -lt $until ] && [ -n "$(visible '^GET READY!$')" ]; do sleep 0.05; done
  main=$(visible '^Gorlids Vrakka')
  [ -n "$main" ] || return 1
  focus "$main"
  xdotool key alt+h
  sleep 0.3
  xdotool key Down Down Return
}

stop_game() {
  kill "$PID" 2>/dev/null
  wait "$PID" 2>/dev/null
  PID=""
}

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# One run: CPU of game and X server over MEASURE seconds, as "game x" percentages of a core.
measure() {
  local g0 x0 t0 g1 x1 t1
  g0=$(cpu_ticks "$PID") x0=$(cpu_ticks "$XPID") t0=$(date +%s.%N)
  sleep "$MEASURE"
  g1=$(cpu_ticks "$PID") x1=$(cpu_ticks "$XPID") t1=$(date +%s.%N)
  awk -v g="$((g1 - g0))" -v x="$((x1 - x0))" -v t0="$t0" -v t1="$t1" -v hz="$TICKS" \
    'BEGIN { s = t1 - t0; printf "%.2f %.2f\n", 100 * g / hz / s, 100 * x / hz / s }'
}

summary() {  # label, file of "game x" lines
  python3 - "$1" "$2" <<'PY'
import statistics, sys
label, path = sys.argv[1], sys.argv[2]
rows = [tuple(map(float, l.split())) for l in open(path) if l.strip()]
if not rows:
    print(f"{label}: no runs"); sys.exit()
def fig(values):
    return f"{min(values):5.2f} / {statistics.median(values):5.2f} / {max(values):5.2f}"
game = [g for g, _ in rows]; x = [x for _, x in rows]; total = [g + x for g, x in rows]
print(f"{label:<18} game {fig(game)}   X server {fig(x)}   total {fig(total)}"
      f"   (% of a core, min / median / max of {len(rows)})")
PY
}

echo "display $DISPLAY, $RUNS runs of ${MEASURE} s after ${WARMUP} s of play"
for c in $CASES; do
  for memo in on off; do
    : >"$WORK/$c-$memo"
    for ((run = 1; run <= RUNS; run++)); do
      # A first start on a fresh X server can be slow to show its menu: one more try.
      if ! start_game "$c" "$memo" && ! { stop_game; start_game "$c" "$memo"; }; then
        echo "$c, memo $memo, run $run: the game did not start"
        stop_game
        continue
      fi
      sleep "$WARMUP"
      if ! kill -0 "$PID" 2>/dev/null; then
        echo "$c, memo $memo, run $run: the game ended"
        PID=""
        continue
      fi
      [ -n "${SHOTS:-}" ] && import -window root "$SHOTS/$c-$memo-$run.png"
      figures=$(measure)
      stop_game
      echo "$c, memo $memo, run $run: game / X server % of a core: $figures"
      echo "$figures" >>"$WORK/$c-$memo"
    done
  done
done
echo
for c in $CASES; do
  for memo in on off; do summary "$c, memo $memo" "$WORK/$c-$memo"; done
done
