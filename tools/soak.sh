#!/bin/bash
# A headless soak of the game: tools/soak.cpp in several processes side by side, each from its own
# seed, on the standard levels as the repository ships them. Build with the sanitizers first:
#   cmake -S . -B build-test -DGV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug && cmake --build build-test
#
#   tools/soak.sh [BIN_DIR = build-test/bin] [STEPS = 10000000] [SEED = 1]
#
# SOAK_JOBS (default 4) sets the number of processes; process k plays STEPS / SOAK_JOBS steps from
# seed SEED + k. Prints each process's figures, then the steps run in all, the faults (0 expected)
# and the wall time. Exits 1 on a fault, with the seed and the step that replay it, from the
# source folder: BIN_DIR/soak data STEP SEED SESSION
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$here/build-test/bin}
steps=${2:-10000000}
seed=${3:-1}
jobs=${SOAK_JOBS:-4}

if [ ! -x "$bin/soak" ]; then
  echo "soak.sh: no soak program in $bin (build the tools first)" >&2
  exit 2
fi
case "$steps$seed$jobs" in
  *[!0-9]*) echo "soak.sh: STEPS, SEED and SOAK_JOBS are whole numbers" >&2; exit 2 ;;
esac
[ "$jobs" -ge 1 ] || jobs=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The levels as committed, not as a player may have edited them in data/.
mkdir -p "$work/game/levels"
if ! git -C "$here" archive HEAD data/levels 2>/dev/null | tar -x -C "$work" 2>/dev/null ||
   [ ! -f "$work/data/levels/lev1.gor" ]; then
  cp "$here"/data/levels/*.gor "$work/game/levels/"
else
  cp "$work"/data/levels/*.gor "$work/game/levels/"
fi

# The leak checker has nothing to say about a tool that ends with its game still in memory.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
per=$(( (steps + jobs - 1) / jobs ))
# Sessions of 8000 to 24000 steps; shorter in a short run, so that each process still sees every
# match kind (twelve of them) at least twice.
session=$(( per / 48 ))
[ "$session" -le 8000 ] || session=8000
[ "$session" -ge 500 ] || session=500
start=$(date +%s.%N)
pids=()
for ((k = 0; k < jobs; k++)); do
  "$bin/soak" "$work/game" "$per" $((seed + k)) "$session" >"$work/out.$k" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
end=$(date +%s.%N)

total=0
faults=0
for ((k = 0; k < jobs; k++)); do
  cat "$work/out.$k"
  run=$(sed -n 's/^soak: seed [0-9]*, \([0-9]*\) steps.*/\1/p' "$work/out.$k")
  bad=$(sed -n 's/.*, \([0-9]*\) faults$/\1/p' "$work/out.$k")
  total=$((total + ${run:-0}))
  # A process that printed no figures (a sanitizer report, say) is a fault too.
  if [ -z "$bad" ]; then bad=1; fi
  faults=$((faults + bad))
done
[ "$faults" -eq 0 ] || status=1
printf 'soak.sh: %d steps in %d processes, %d faults, %.1f s wall time\n' \
  "$total" "$jobs" "$faults" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')"
exit $status
