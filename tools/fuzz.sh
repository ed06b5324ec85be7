#!/bin/bash
# Builds the fuzz targets with clang's libFuzzer and runs them.
#   tools/fuzz.sh TARGET SECONDS [JOBS]   one target for SECONDS on JOBS cores (default: all)
#   tools/fuzz.sh --all SECONDS [JOBS]    every target in turn
#   tools/fuzz.sh --short                 every target for a few seconds (the test suite's run)
#   tools/fuzz.sh --list                  the targets
# --build DIR first chooses the clang build folder (default: build-fuzz). Each target starts from
# its seed corpus in tests/fuzz/corpus/TARGET and keeps what it finds in DIR/corpus/TARGET; a crash
# is written to DIR/crashes/TARGET/ and ends the run with status 1.
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build-fuzz"
if [ "${1:-}" = "--build" ]; then
  # Absolute: the targets that play levels work in a folder of their own.
  BUILD=$(mkdir -p "$2" && cd "$2" && pwd)
  shift 2
fi
SEEDS="$ROOT/tests/fuzz/corpus"
TARGETS=$(sed -n 's/^gv_fuzz_target(\([a-z_]*\).*/\1/p' "$ROOT/tests/fuzz/CMakeLists.txt")

build() {
  if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DGV_FUZZ=ON -DGV_TESTS=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  else
    cmake "$BUILD" >/dev/null  # targets added since the folder was made
  fi
  cmake --build "$BUILD" -j4 --target "$@" >/dev/null
}

# run TARGET SECONDS JOBS: prints "TARGET: N runs, coverage C" and fails on a crash. The targets
# make their temporary folders under a folder of this run (in memory when /dev/shm is there),
# removed afterwards whatever happened to them.
run() {
  local target=$1 seconds=$2 jobs=$3 corpus="$BUILD/corpus/$1" crashes="$BUILD/crashes/$1" log
  local scratch base=/dev/shm
  [ -d "$base" ] && [ -w "$base" ] || base=${TMPDIR:-/tmp}
  mkdir -p "$corpus" "$crashes"
  log=$(mktemp)
  scratch=$(mktemp -d "$base/gv-fuzz-$target.XXXXXX")
  local mode=()
  [ "$jobs" -gt 1 ] && mode=(-fork="$jobs")
  if ! TMPDIR="$scratch" ASAN_OPTIONS=detect_leaks=0 "$BUILD/bin/fuzz_$target" "${mode[@]}" \
      -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" \
      -close_fd_mask=3 "$corpus" "$SEEDS/$target" >"$log" 2>&1; then
    tail -40 "$log"
    echo "$target: CRASH, input kept in $crashes/"
    rm -rf "$log" "$scratch"
    return 1
  fi
  rm -rf "$scratch"
  local runs cov
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  [ -z "$runs" ] && runs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  echo "$target: ${runs:-?} runs in ${seconds} s on $jobs core(s), coverage ${cov:-?} edges"
  rm -f "$log"
}

case "${1:-}" in
  --list) echo "$TARGETS" ;;
  --short)
    # shellcheck disable=SC2086
    build $(printf 'fuzz_%s ' $TARGETS)
    # Side by side, one core each: the same few seconds per target, the reports in target order.
    mkdir -p "$BUILD/short"
    pids=()
    for t in $TARGETS; do
      run "$t" 5 1 >"$BUILD/short/$t.log" 2>&1 &
      pids+=($!)
    done
    failed=0
    for p in "${pids[@]}"; do wait "$p" || failed=1; done
    for t in $TARGETS; do cat "$BUILD/short/$t.log"; done
    exit "$failed"
    ;;
  --all)
    # shellcheck disable=SC2086
    build $(printf 'fuzz_%s ' $TARGETS)
    for t in $TARGETS; do run "$t" "$2" "${3:-$(nproc)}"; done
    ;;
  "" | -*)
    sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
  *)
    build "fuzz_$1"
    run "$1" "$2" "${3:-$(nproc)}"
    ;;
esac
