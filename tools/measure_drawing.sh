#!/bin/bash
# Measures what drawing costs while the game runs: CPU of the game process and of the X server
# together (the script starts its own Xvfb, so it knows the server's pid), as a share of one core,
# with min/median/max over several runs, and beside it the mean length the worms in play were
# drawn at over the measurement (from the game's step log), for
#   single:     Slimey playing alone in the normal arena (Help > Play with "Slimey"): meals, growth,
#               sounds, insects on the later levels, the demo banner;
#   match-N:    four computer worms of N segments in the large arena on "hard" (the figures match,
#               GV_FIGURES_MATCH=hard GV_FIGURES_LENGTH=N: the worms grow to N and pass through one
#               another, so none dies and they keep that length), for N in LENGTHS;
# each with the screen skipping repeated pictures (as shipped), and the single game and the longest
# match also with every picture copied (GV_FIGURES_NO_MEMO=1), to show what the skipping saves.
#   tools/measure_drawing.sh [BIN_DIR]   (default: build/bin; use a Release build without
#                                         sanitizers: cmake -S . -B build-rel
#                                         -DCMAKE_BUILD_TYPE=Release -DGV_TESTS=OFF)
#   RUNS=N (default 3) runs of every case; SECONDS_PER_RUN=S (default 30) measured per run, after
#   WARMUP=S (default 12) seconds of play (time for the worms to grow: 300 steps are 8 s on hard);
#   LENGTHS="50 150 300" (default) the match's worm lengths; CASES="single match" (default both);
#   SHOTS=DIR keeps a screenshot of every run, taken as its measuring starts.
# Targets: single at most 2.5 % of a core for game and X server together; match-300 at most 5 %.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN_DIR=$(cd "${1:-$ROOT/build/bin}" && pwd)
RUNS=${RUNS:-3}
MEASURE=${SECONDS_PER_RUN:-30}
WARMUP=${WARMUP:-12}
CASES=${CASES:-single match}
LENGTHS=${LENGTHS:-50 150 300}
source "$ROOT/tools/figures_lib.bash"

start_x_server

# Starts the game for case $1 (single, match-N) with the screen's skipping $2 (on|off); false when
# it did not get into play within 40 s. The match starts straight in play; the single-player game
# through the greeting, the main menu's single player panel and its options, and the countdown,
# after which Slimey takes over from the Help menu.
start_case() {  # case, memo
  fresh_game
  : >"$WORK/steps"
  local env=(GV_FIGURES_STEP_LOG="$WORK/steps")
  [ "$2" = off ] && env+=(GV_FIGURES_NO_MEMO=1)
  case "$1" in match-*) env+=(GV_FIGURES_MATCH=hard GV_FIGURES_LENGTH="${1#match-}") ;; esac
  # The match starts in place of the main menu, which would have made the first-use records: a
  # game folder without them would put "Cannot load highScores!" over the arena.
  case "$1" in match-*)
    "$BIN_DIR/make_test_records" --table "$GAME_DIR/sound/computer/null.wav" hard Ann Hi Bob Cy \
      3 2 1 || return 1 ;;
  esac
  : >"$WORK/log"
  (cd "$GAME_DIR" && exec env "${env[@]}" "$BIN_DIR/gorlids" -Automation 2>"$WORK/log") &
  PID=$!
  if [ "$1" != single ]; then
    wait_for 40 shown '^Gorlids Vrakka'
    return
  fi
  MOTD=0 into_single_player || return 1
  xdotool key alt+h
  sleep 0.3
  xdotool key Down Down Return
}

# One run: CPU of game and X server over MEASURE seconds, as "game x" percentages of a core, and
# the worms' mean drawn length over the steps taken meanwhile.
measure() {
  local g0 x0 t0 g1 x1 t1 n0 n1
  n0=$(wc -l <"$WORK/steps")
  g0=$(cpu_ticks "$PID") x0=$(cpu_ticks "$XPID") t0=$(date +%s.%N)
  sleep "$MEASURE"
  g1=$(cpu_ticks "$PID") x1=$(cpu_ticks "$XPID") t1=$(date +%s.%N)
  n1=$(wc -l <"$WORK/steps")
  local length
  length=$(sed -n "$((n0 + 1)),${n1}p" "$WORK/steps" |
    awk '$4 > 0 { s += $3 / $4; n++ } END { printf "%.1f", n ? s / n : 0 }')
  awk -v g="$((g1 - g0))" -v x="$((x1 - x0))" -v t0="$t0" -v t1="$t1" -v hz="$TICK" -v l="$length" \
    'BEGIN { s = t1 - t0; printf "%.2f %.2f %s\n", 100 * g / hz / s, 100 * x / hz / s, l }'
}

summary() {  # label, file of "game x length" lines
  python3 - "$1" "$2" <<'PY'
import statistics, sys
label, path = sys.argv[1], sys.argv[2]
rows = [tuple(map(float, l.split())) for l in open(path) if l.strip()]
if not rows:
    print(f"{label}: no runs"); sys.exit()
def fig(values):
    return f"{min(values):5.2f} / {statistics.median(values):5.2f} / {max(values):5.2f}"
game = [r[0] for r in rows]; x = [r[1] for r in rows]; total = [r[0] + r[1] for r in rows]
length = statistics.mean(r[2] for r in rows)
print(f"{label:<18} game {fig(game)}   X server {fig(x)}   total {fig(total)}"
      f"   (% of a core, min / median / max of {len(rows)})   mean drawn length {length:6.1f}")
PY
}

configs=()
for c in $CASES; do
  if [ "$c" = match ]; then
    longest=$(printf '%s\n' $LENGTHS | sort -n | tail -n 1)
    for n in $LENGTHS; do
      configs+=("match-$n on")
      [ "$n" = "$longest" ] && configs+=("match-$n off")
    done
  else
    configs+=("$c on" "$c off")
  fi
done

echo "display $DISPLAY, $RUNS runs of ${MEASURE} s after ${WARMUP} s of play"
for config in "${configs[@]}"; do
  read -r c memo <<<"$config"
  : >"$WORK/$c-$memo"
  for ((run = 1; run <= RUNS; run++)); do
    # A first start on a fresh X server can be slow to show its menu: one more try.
    if ! start_case "$c" "$memo" && ! { stop_game; start_case "$c" "$memo"; }; then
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
    echo "$c, memo $memo, run $run: game / X server % of a core, mean drawn length: $figures"
    echo "$figures" >>"$WORK/$c-$memo"
  done
done
echo
for config in "${configs[@]}"; do
  read -r c memo <<<"$config"
  summary "$c, memo $memo" "$WORK/$c-$memo"
done
