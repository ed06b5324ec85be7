#!/bin/bash
# The input latency players feel, and what gamepads cost, under an Xvfb of its own:
#  - from a key press (XTEST) or a virtual pad's d-pad to the first frame that shows the green
#    worm's head turned, drawn by the X server: p50 / p99 / max over TURNS turns per skill;
#  - the same by key in a network match joined as a client over loopback: what the network adds
#    to a key's way to the screen (the input delay: one step on a LAN);
#  - CPU of the game and the X server together at the main menu and in play, without and with a
#    pad plugged in.
#   tools/measure_latency.sh [BIN_DIR] [TURNS]   (default: build/bin, 200 turns; use a build
#                                                 without sanitizers, e.g. build-rel)
# Aims: p99 at most one step period + 5 ms (60 ms easy, 50 ms normal, 50 ms hard, whose two timers
# step every 25-35 ms); CPU at most 0.5 % at the menu and 2.5 % in play, with a pad as without.
# Figures, not a test: nothing here passes or fails.
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN_DIR=$(cd "${1:-$ROOT/build/bin}" && pwd)
TURNS=${2:-200}
PROBE="$BIN_DIR/latency_probe"
[ -x "$PROBE" ] || { echo "no $PROBE (built with the tools when xtst is there)" >&2; exit 2; }
source "$ROOT/tools/figures_lib.bash"

start_x_server
fresh_game

# p50 / p99 / max of the numbers on standard input.
percentiles() { sort -g | awk '{ v[NR] = $1 } END {
  if (NR == 0) { print "none"; exit }
  i50 = int(NR * 0.50 + 0.5); i99 = int(NR * 0.99 + 0.5); if (i50 < 1) i50 = 1; if (i99 < 1) i99 = 1
  printf "p50 %.1f ms, p99 %.1f ms, max %.1f ms (%d turns)", v[i50], v[i99], v[NR], NR }'; }

declare -A key_median
echo "Input latency, press to the turned head on screen:"
for input in key pad; do
  for skill in easy normal hard; do
    times=$(cd "$GAME_DIR" && timeout $((TURNS + 60)) "$PROBE" latency "$skill" "$input" "$TURNS" 2>"$WORK/err")
    printf '  %-3s %-6s %s\n' "$input" "$skill" "$(percentiles <<<"$times")"
    [ "$input" = key ] && key_median[$skill]=$(median $times)
  done
done

# The same turns by key in a network match: this window a client on loopback, the host a headless
# machine (netplay_peer) with a computer worm beside each of the two players' worms.
echo "Over the network (a client on loopback; the host headless):"
cp -r "$GAME_DIR" "$WORK/host"
# The client's game reads its high-score table once the match has begun, as a player's does.
"$BIN_DIR/make_test_records" --table "$GAME_DIR/sound/computer/null.wav" normal Ann Hi Bob Cy 3 2 1 ||
  exit 1
for skill in easy normal hard; do
  PORT=$(free_udp_port)
  "$BIN_DIR/netplay_peer" "$WORK/host" host "$PORT" 2 1000000 "$skill" 1234 99 >"$WORK/host.log" 2>&1 &
  HOST_PID=$!
  times=$(cd "$GAME_DIR" && timeout $((TURNS + 90)) "$PROBE" latency "$skill" net "$TURNS" "127.0.0.1:$PORT" 2>"$WORK/err")
  kill "$HOST_PID" 2>/dev/null
  wait "$HOST_PID" 2>/dev/null
  delay=$(awk '/^input delay/ { print $3 }' "$WORK/err")
  printf '  %-3s %-6s %s, input delay %s step(s)\n' net "$skill" "$(percentiles <<<"$times")" "${delay:-?}"
  awk -v n="$(median $times)" -v k="${key_median[$skill]}" \
    'BEGIN { if (n != "" && k != "") printf "      added by the network (medians): %.1f ms\n", n - k }'
done

echo "CPU of the game and the X server (10 s each):"
for where in menu play; do
  for pad in "" pad; do
    x0=$(cpu_ticks "$XPID")
    game_ms=$(cd "$GAME_DIR" && "$PROBE" "$where" 10 $pad 2>"$WORK/err")
    x1=$(cpu_ticks "$XPID")
    # The X server over the probe's whole run (12 s, the first 2 s of start-up included): an upper
    # bound for its share.
    awk -v g="$game_ms" -v x=$((x1 - x0)) -v t="$TICK" -v w="$where" -v p="${pad:-no pad}" \
      'BEGIN { printf "  %-4s %-6s game %.2f %%, X server at most %.2f %%\n", w, p, g / 100, x * 100 / t / 12 }'
  done
done
