#!/bin/bash
# Kills a process that rewrites the records in a loop at random instants, and checks after each
# kill that the records read as they were before the operation that was running or as they came
# out of it; then runs two such processes at once and checks that no update of either is lost.
# The process is tools/records_loop.cpp, on the game's own records code.
#
# Usage: tools/kill_records.sh BIN_DIR [KILLS] [OPERATIONS]
#   KILLS       kills of the looping process (1000 unless given)
#   OPERATIONS  operations of each of the two processes running at once (2000 unless given)
# Prints the kills, the losses and the lost updates; exits 0 when both are 0.
set -u
BIN_DIR=${1:?usage: kill_records.sh BIN_DIR [KILLS] [OPERATIONS]}
KILLS=${2:-1000}
OPERATIONS=${3:-2000}
LOOP="$BIN_DIR/records_loop"
[ -x "$LOOP" ] || { echo "kill_records: no $LOOP (build the tools first)"; exit 2; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game="$work/game"
journal="$work/journal"
mkdir -p "$game/sound/computer"

"$LOOP" init "$game" "$journal" || { echo "kill_records: cannot write the first records"; exit 2; }

# ---- Kills at random instants ----
kills=0 losses=0 inside=0 midway=0 last=0
for ((i = 1; i <= KILLS; i++)); do
  "$LOOP" run "$game" "$journal" "$RANDOM$i" 2>"$work/run.err" &
  pid=$!
  # Anywhere from its start to some dozens of operations into the loop.
  sleep "$(printf '0.%03d' $((RANDOM % 300)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rc=$?
  kills=$((kills + 1))
  lost=""
  # It ended on its own: only a records operation that came out wrong does that.
  [ "$rc" != 137 ] && lost="the loop ended by itself ($rc): $(head -c 300 "$work/run.err")"
  out=$("$LOOP" check "$game" "$journal") || lost="${lost:+$lost; }$out"
  if [ -n "$lost" ]; then
    losses=$((losses + 1))
    echo "kill $i: $lost"
    continue
  fi
  # The kills that found the loop under way (the journal moved on since the last one), and those
  # that cut an operation short (the records still as before it).
  read -r _ n state <<<"$out"
  if [ "$n" -gt "$last" ]; then
    inside=$((inside + 1))
    [ "$state" = old ] && midway=$((midway + 1))
  fi
  last=$n
done
echo "kills: $kills (operations run: $last; kills inside the loop: $inside," \
  "of them cutting an operation short: $midway)"
echo "losses: $losses"
# A kill while new records were being written leaves that unfinished file beside the records (the
# records themselves are whole); counted, so that a pile-up would be seen.
echo "unfinished new records left beside the records: $(find "$game/sound/computer" -maxdepth 1 -name '.gv*' | wc -l)"

# ---- Two games at once ----
race="$work/race"
mkdir -p "$race/sound/computer"
"$LOOP" init "$race" "$work/race.journal" >/dev/null || exit 2
"$LOOP" race "$race" first 0 "$OPERATIONS" >"$work/first.out" &
one=$!
"$LOOP" race "$race" second 1 "$OPERATIONS" >"$work/second.out" &
two=$!
wait "$one"; rc1=$?
wait "$two"; rc2=$?
if [ "$rc1" != 0 ] || [ "$rc2" != 0 ]; then
  echo "kill_records: a racing game failed ($rc1, $rc2)"
  lost=unknown
else
  lost=$("$LOOP" tally "$race" 0 0 "$(cat "$work/first.out")" "$(cat "$work/second.out")")
fi
echo "lost updates: $lost (of $((2 * OPERATIONS)) operations by two games at once)"

[ "$losses" = 0 ] && [ "$lost" = 0 ]
