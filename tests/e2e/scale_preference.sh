# The window scale chosen in Preferences is held to the screen's work area as --scale is: on a
# 1920 x 1200 screen "3 x" would make the normal arena's window 1920 wide and over 1400 high, so
# the game draws at 2. Any --scale wins over the preference, --scale 1 too.
export GV_E2E_SCREEN=1920x1200x24
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"

ini="$XDG_CONFIG_HOME/gorlids/gorlids.ini"
server=$(cat "$ini")

# The window's client width at the arena's scale (the normal arena is 640 wide).
width_of() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$WIDTH"
}

printf '%s\n[Display]\nScale=3\n' "$server" >"$ini"
start_game
dismiss_welcome
# The menu picture at scale 2, its panel clicked at its picture pixel times two.
menu=$(wait_window_sized 700x586 20) || exit 1
click_at "$menu" 40 170
options=$(wait_window '^Single Player Options$' 10) || exit 1
send_keys "$options" Return
main=$(wait_window '^Gorlids Vrakka' 20) || exit 1
sleep 1
[ "$(width_of "$main")" = 1280 ] || fail "\"3 x\" on 1920 x 1200 made the window $(width_of "$main") wide, not 1280 (scale 2)"
grep -q '^Scale=3$' "$ini" || fail "the player's choice was not kept as it was: $(cat "$ini")"
pass "\"3 x\" on 1920 x 1200 draws at 2, the largest that fits, and the choice stays"
kill "$GAME_PID" 2>/dev/null
wait "$GAME_PID" 2>/dev/null

printf '%s\n[Display]\nScale=2\n' "$server" >"$ini"
GAME_ARGS=(-Automation --scale 1)
start_game
main=$(play_single_player) || exit 1
[ "$(width_of "$main")" = 640 ] || fail "--scale 1 left the window $(width_of "$main") wide, not 640"
pass "--scale 1 wins over the preference \"2 x\""
