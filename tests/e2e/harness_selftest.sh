# The harness itself: a failed check fails its test wherever it ran (in the test's own shell, in a
# command substitution, in a pipeline, in a nested subshell), the lines after it never run, and the
# test's work folder goes in every case; a test without a failed check passes. The game folder a
# test gets holds only what the repository ships, whatever a player left in data/. The display
# stays up as it is when its last client leaves.
source "$(dirname "$0")/lib/common.bash"

PROBES="$WORK/probes"
mkdir -p "$PROBES"

# Runs a probe test made of the harness and the lines $2 and prints its exit status; its notes
# (its work folder, whether the line after the check ran) land in $PROBES/$1.*.
probe() {
  local name=$1 body=$2
  cat >"$PROBES/$name.sh" <<EOF
source "$E2E_LIB/common.bash"
echo "\$WORK" >"$PROBES/$name.work"
$body
echo ran >"$PROBES/$name.after"
EOF
  bash "$PROBES/$name.sh" "$BIN_DIR" "$SOURCE_DIR" >"$PROBES/$name.out" 2>&1
  echo $?
}

expect_failed() {
  local name=$1 rc=$2
  [ "$rc" != 0 ] || fail "probe '$name' passed although its check failed: $(cat "$PROBES/$name.out")"
  [ ! -e "$PROBES/$name.after" ] || fail "probe '$name' went on after its failed check"
  grep -q '^FAIL: ' "$PROBES/$name.out" || fail "probe '$name' printed no FAIL: line"
  [ -s "$PROBES/$name.work" ] && [ ! -e "$(cat "$PROBES/$name.work")" ] ||
    fail "probe '$name' left its work folder behind"
  pass "a check failing $3 fails the test (status $rc)"
}

# A stand-in game that never shows a window: wait_window gives up on it.
waiting='sleep 30 & GAME_PID=$!'

rc=$(probe substitution "$waiting
id=\$(wait_window '^no such window\$' 0.3)")
expect_failed substitution "$rc" "inside a command substitution"

rc=$(probe pipeline 'echo line | while read -r _; do fail "deliberate, in a pipeline"; done')
expect_failed pipeline "$rc" "inside a pipeline"

rc=$(probe nested 'x=$( (fail "deliberate, two subshells down") )')
expect_failed nested "$rc" "two subshells down"

rc=$(probe plain 'fail "deliberate, in the test shell"')
expect_failed plain "$rc" "in the test's own shell"

rc=$(probe passing 'pass "nothing wrong"')
[ "$rc" = 0 ] || fail "a probe without a failed check failed: $(cat "$PROBES/passing.out")"
[ -e "$PROBES/passing.after" ] || fail "a passing probe stopped early"
[ ! -e "$(cat "$PROBES/passing.work")" ] || fail "a passing probe left its work folder behind"
pass "a test without a failed check passes and removes its work folder"

# The test's X server does not reset when its last client leaves: a reset drops a program that
# connects at that moment (the game started again just as it ended cannot open the display), and
# it clears what clients left on the root window, which is what this looks for.
xprop -root -f _GV_E2E_PROBE 8s -set _GV_E2E_PROBE kept || fail "could not set a property on the display"
sleep 0.3
[[ "$(xprop -root _GV_E2E_PROBE 2>&1)" == *'"kept"'* ]] || fail "the display reset when its last client left"
pass "the display stays as it is when its last client leaves"

# What a player leaves in data/ stays out of the test's game folder: a source tree with a played
# game folder, as a git checkout and as a plain copy.
played="$WORK/played"
copy_shipped_game "$played/data"
player_files="sound/computer/null.wav sound/computer/null2.wav sound/computer/null.lock news.dat"
for tree in checkout copy; do
  if [ "$tree" = checkout ]; then
    (cd "$played" && git init -q && git add data && git -c user.name=t -c user.email=t@t commit -qm shipped) ||
      fail "could not make a checkout"
  else
    # Without git, a level of the player's own cannot be told from a shipped one.
    rm -rf "$played/.git" "$played/data/levels/mine.gor"
  fi
  for f in $player_files; do echo "left by a player" >"$played/data/$f"; done
  [ "$tree" = checkout ] && echo normal >"$played/data/levels/mine.gor"
  copied="$WORK/copied-$tree"
  (SOURCE_DIR=$played; copy_shipped_game "$copied")
  for f in $player_files; do [ ! -e "$copied/$f" ] || fail "the $tree's game folder holds the player's $f"; done
  [ ! -e "$copied/levels/mine.gor" ] || fail "the $tree's game folder holds the player's level"
  diff -r -x null.wav -x null2.wav -x null.lock -x news.dat -x mine.gor "$played/data" "$copied" >/dev/null ||
    fail "the $tree's game folder differs from the shipped one"
  pass "a played game folder in a $tree: the test gets the shipped files only"
done
