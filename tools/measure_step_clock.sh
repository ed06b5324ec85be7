#!/bin/bash
# Measures the game's step clock under Xvfb as a player runs it: for each skill, the steps per
# second over 60 s of single-player play, and the step interval's median, 99th percentile and
# maximum (per step timer: on "hard" two timers, of 50 and 60 ms, run side by side).
#   tools/measure_step_clock.sh [BIN_DIR]   (default: build/bin; use a Release build without
#                                            sanitizers: cmake -S . -B build-rel
#                                            -DCMAKE_BUILD_TYPE=Release -DGV_TESTS=OFF)
#   RUNS=N (default 1) runs of every skill; SECONDS_PER_RUN=S (default 60) measured per run.
# Targets: 16.67 / 20 / 36.67 steps per second on easy / normal / hard, each within 0.5 %; the
# 99th percentile of the interval within 5 ms of the timer's period.
# The game writes its steps to the file named by its figures variable GV_FIGURES_STEP_LOG; the skill
# is ticked in the Single Player Options, as a player ticks it.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN_DIR=$(cd "${1:-$ROOT/build/bin}" && pwd)
RUNS=${RUNS:-1}
MEASURE=${SECONDS_PER_RUN:-60}
source "$ROOT/tools/figures_lib.bash"

( sleep $((RUNS * 3 * (MEASURE + 40) + 60)); kill -TERM $$ 2>/dev/null ) &
figures_on_exit "kill $! 2>/dev/null"
start_x_server

# Starts a single-player game at `skill` and waits until the countdown is over; the steps go to
# `log`. False when the game did not get that far.
start_skill() {  # skill, log
  fresh_game
  : >"$2"
  : >"$WORK/log"
  (cd "$GAME_DIR" && GV_FIGURES_STEP_LOG=$2 exec "$BIN_DIR/gorlids" -Automation 2>"$WORK/log") &
  PID=$!
  MOTD=0 into_single_player "$1"
}

# Keeps the worm alive by steering it round a square of five cells a side, turning every five
# steps as the step log counts them, for `seconds`.
steer() {  # log, seconds
  local end=$((SECONDS + $2)) next=0 turn=0 n
  local keys=(Up Left Down Right)
  while [ $SECONDS -lt $end ]; do
    n=$(wc -l <"$1")
    if [ "$n" -ge "$next" ]; then
      key "${keys[turn % 4]}"
      turn=$((turn + 1))
      next=$((n + 5))
    fi
    sleep 0.01
  done
}

# Figures of one log: steps per second over `seconds` starting 2 s after the first step, and the
# interval of every step timer.
figures() {  # log, skill, seconds
  python3 - "$1" "$2" "$3" <<'PY'
import sys
path, skill, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
periods = {"easy": {1: 60}, "normal": {1: 50}, "hard": {1: 50, 2: 60}}[skill]
nominal = sum(1000.0 / p for p in periods.values())
steps = [(int(f[0]), int(f[1])) for f in (line.split() for line in open(path)) if len(f) >= 2]
if not steps:
    print(f"{skill}: no steps logged"); sys.exit(1)
t0 = steps[0][1] + 2e9
window = [(i, t) for i, t in steps if t0 <= t < t0 + seconds * 1e9]
if len(window) < 2:
    print(f"{skill}: too few steps in the window"); sys.exit(1)
span = (window[-1][1] - window[0][1]) / 1e9
rate = (len(window) - 1) / span
dev = 100.0 * (rate - nominal) / nominal
out = [f"{skill}: {rate:.3f} steps/s over {span:.1f} s ({dev:+.2f} % of {nominal:.2f})"]
for tid, period in periods.items():
    times = [t for i, t in window if i == tid]
    gaps = sorted((b - a) / 1e6 for a, b in zip(times, times[1:]))
    n = len(gaps)
    med = gaps[n // 2] if n % 2 else (gaps[n // 2 - 1] + gaps[n // 2]) / 2
    p99 = gaps[max(0, -(-99 * n // 100) - 1)]
    out.append(f"timer {tid} ({period} ms): interval median {med:.2f} ms, 99th percentile "
               f"{p99:.2f} ms, max {gaps[-1]:.2f} ms over {n} intervals")
print("; ".join(out))
PY
}

for ((run = 1; run <= RUNS; run++)); do
  for skill in easy normal hard; do
    log="$WORK/steps-$skill-$run.log"
    if ! start_skill "$skill" "$log"; then
      echo "run $run, $skill: the game did not start"
      stop_game
      continue
    fi
    keys_open
    steer "$log" $((MEASURE + 4))
    keys_close
    stop_game
    echo "run $run, $(figures "$log" "$skill" "$MEASURE")"
  done
done
