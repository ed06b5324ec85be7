# The unit tests write only inside temporary folders of their own and remove them: started from an
# empty folder, with a temporary folder of their own, they leave both empty.
# Usage: bash unit_tests_leave_nothing.sh BIN_DIR SOURCE_DIR
# With GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX set (as the suite runs it, in parts side by side),
# only that part of the unit tests runs, and must leave nothing.
set -u
BIN_DIR=$(cd "$1" && pwd)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/started-in" "$work/tmp"

(cd "$work/started-in" && TMPDIR="$work/tmp" "$BIN_DIR/gv_unit_tests" >"$work/unit.log" 2>&1) ||
  { tail -n 30 "$work/unit.log"; echo "FAIL: the unit tests failed"; exit 1; }
passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}.*/\1/p' "$work/unit.log")
[ "${passed:-0}" -gt 0 ] || { tail -n 5 "$work/unit.log"; echo "FAIL: no unit test ran"; exit 1; }
left=$(cd "$work" && find started-in tmp -mindepth 1 | head -n 20)
[ -z "$left" ] || { echo "FAIL: the unit tests left files behind:"; echo "$left"; exit 1; }
part=""
[ -n "${GTEST_TOTAL_SHARDS:-}" ] && part=", part $((GTEST_SHARD_INDEX + 1)) of $GTEST_TOTAL_SHARDS"
echo "ok: the unit tests ($passed$part) leave nothing behind, in the folder they start from or in the temporary one"
