#!/bin/bash
# Measures the front end under Xvfb as a player meets it, in a HOME and game folder of its own: the
# CPU share of the game and the X server together at the main menu and with each of its dialogs
# open (five spans of 3 s each), and the time from a click on a panel to its first dialog on screen
# (five clicks on each panel). Prints min/median/max.
#   tools/measure_menu.sh [BIN_DIR]      (default: build/bin; use a build without sanitizers)
# Targets: at most 0.5 % of one core at the menu and in every dialog; a panel's first dialog
# mapped within 100 ms of the click.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN_DIR=$(cd "${1:-$ROOT/build/bin}" && pwd)
source "$ROOT/tools/figures_lib.bash"
export GV_FIGURES_TRACE_MENU=1

# Bounded in time, on an X server of its own whose CPU counts with the game's.
( sleep 400; kill -TERM $$ 2>/dev/null ) &
figures_on_exit "kill $! 2>/dev/null"
start_x_server
fresh_game

# min/median/max of the numbers on stdin, formatted with $1.
stats_f() {
  sort -g | awk -v f="$1" '{ v[NR] = $1 } END {
    if (NR == 0) { print "none"; exit }
    printf f " / " f " / " f, v[1], v[int((NR + 1) / 2)], v[NR] }'
}

window_named() { visible "$1"; }
has_sized() { sized "$1" >/dev/null; }
not_sized() { ! has_sized "$1"; }
key_to() {  # window, keys...
  local w=$1; shift
  focus "$w"
  xdotool key "$@"
}
mapped_count() { grep -c dialog-mapped "$WORK/log"; }

# CPU share of the game and the X server together over five spans of 3 s, printed as
# "label: min / median / max".
cpu_share() {
  local label=$1 shares=()
  sleep 1
  for span in 1 2 3 4 5; do
    local g0 x0 s0 g1 x1 s1
    g0=$(cpu_ns "$PID"); x0=$(cpu_ns "$XPID"); s0=$(date +%s%N)
    sleep 3
    g1=$(cpu_ns "$PID"); x1=$(cpu_ns "$XPID"); s1=$(date +%s%N)
    shares+=("$(awk -v c=$((g1 - g0 + x1 - x0)) -v t=$((s1 - s0)) \
      'BEGIN { printf "%.3f", 100 * c / t }')")
  done
  echo "CPU $label, game and X server (% of one core, min / median / max):" \
    "$(printf '%s\n' "${shares[@]}" | stats_f %.3f) (target <= 0.5)"
}

# Clicks pixel ($2, $3) of the menu and prints the milliseconds from the click reaching the menu to
# the next dialog mapped.
click_latency() {
  local before; before=$(mapped_count)
  local clicks; clicks=$(grep -c menu-click "$WORK/log")
  click_at "$1" "$2" "$3"
  wait_for 5 bash -c "[ \$(grep -c dialog-mapped '$WORK/log') -gt $before ]" || return 1
  local t0 t1
  t0=$(grep menu-click "$WORK/log" | sed -n "$((clicks + 1))p" | awk '{ print $2 }')
  t1=$(grep dialog-mapped "$WORK/log" | sed -n "$((before + 1))p" | awk '{ print $2 }')
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", (b - a) / 1e6 }'
}

# Started as a player starts it: the message of the day (Return: "Continue to Gorlids"), then the
# greeting of a game folder without records.
start_game
answer '^Gorlids Message of the Day$' 30 || { echo "no message of the day"; exit 1; }
answer '^Welcome to Gorlids Vrakka!$' 30 || { echo "no welcome"; exit 1; }
wait_for 10 has_sized 350x293 || { echo "no main menu"; exit 1; }
menu=$(sized 350x293)

cpu_share "at the main menu"

# ---- The single player panel: five clicks, each cancelled with Escape ----
single=()
for run in 1 2 3 4 5; do
  single+=("$(click_latency "$menu" 70 160)")
  wait_for 5 shown '^Single Player Options$' || { echo "no options"; exit 1; }
  if [ "$run" = 5 ]; then cpu_share "with Single Player Options open"; fi
  key_to "$(window_named '^Single Player Options$')" Escape
  wait_for 5 not_shown '^Single Player Options$'
done
echo "single player panel to its dialog mapped (ms, min / median / max):" \
  "$(printf '%s\n' "${single[@]}" | stats_f %.1f) (target <= 100)"

# ---- The head-to-head panel: five clicks, each left with Escape ----
versus=()
for run in 1 2 3 4 5; do
  versus+=("$(click_latency "$menu" 270 160)")
  wait_for 5 has_sized 316x190 || { echo "no network-or-local screen"; exit 1; }
  if [ "$run" = 5 ]; then break; fi
  key_to "$(sized 316x190)" Escape
  wait_for 5 not_sized 316x190
done
echo "head-to-head panel to its screen mapped (ms, min / median / max):" \
  "$(printf '%s\n' "${versus[@]}" | stats_f %.1f) (target <= 100)"
cpu_share "with the network-or-local screen open"

click_at "$(sized 316x190)" 250 100
wait_for 5 shown '^Multiplayer Setup$' || { echo "no multiplayer setup"; exit 1; }
cpu_share "with Multiplayer Setup open"
key_to "$(window_named '^Multiplayer Setup$')" Return
wait_for 5 not_shown '^Multiplayer Setup$'
sleep 0.5
cpu_share "with a player entry open"
stop_game
