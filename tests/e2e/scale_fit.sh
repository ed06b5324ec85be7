# --scale asks for more than the screen holds: on a 1280 x 1024 screen a four-worm match at scale 2
# would be 1600 x 1170, so the game draws at scale 1 and says so on standard error; on a screen
# large enough it keeps the scale asked for.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"

GAME_ARGS=(-Automation --scale 2)
start_game
dismiss_welcome
main=$(play_single_player) || exit 1
grep -q -- "--scale 2 does not fit the screen's work area of 1280 x 1024: drawing at scale 1" \
  "$WORK/game.log" || fail "no word on standard error: $(cat "$WORK/game.log")"
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" = 640 ] || fail "the window is $WIDTH wide, not 640 (scale 1)"
pass "--scale 2 on 1280 x 1024 draws at scale 1 and says so"
kill "$GAME_PID" 2>/dev/null
wait "$GAME_PID" 2>/dev/null

GAME_ARGS=(-Automation --scale 1)
start_game
main=$(play_single_player) || exit 1
! grep -q -- "does not fit" "$WORK/game.log" || fail "a scale that fits was reported: $(cat "$WORK/game.log")"
pass "a scale that fits is taken without a word"
