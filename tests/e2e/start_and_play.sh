# A player's first seconds: the splash, the "GET READY!" countdown, the game running (the clock in
# the title counts), the Up key turning the green worm, and Escape, Enter and F1 swallowed.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"

# The unattended start's switch is taken in any case, as a script or a shortcut may write it.
GAME_ARGS=(-automation)
start_game

# The splash: a caption-less 350 x 150 pop-up of the game's process.
splash=""
until=$(deadline 15)
while [ -z "$splash" ] && before "$until"; do
  for id in $(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "$WIDTH" = 350 ] && [ "$HEIGHT" = 150 ] && splash=$id
  done
  sleep 0.05
done
[ -n "$splash" ] || fail "no 350 x 150 splash window"
pass "splash shown"

dismiss_welcome
enter_single_player
ready=$(wait_window '^GET READY!$' 20)
pass "GET READY! shown"
main=$(wait_window '^Gorlids Vrakka' 5)
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" = 640 ] || fail "main window is $WIDTH wide, not the arena's 640"
read -r ax ay < <(arena_origin "$main" 464)

# The moment the countdown closes the worm crawls right from (288, 224), row 14: turn it up at once.
wait_gone "$ready" 15
wait_focus "$main" 2
pass "the game window has the keyboard after the countdown"
send_keys "$main" Up
pics="$SOURCE_DIR/game/resources/pictures"
heads=$(wait_cells 3 "$ax" "$ay" '$1 >= 18 && $2 < 14' "$pics/145.png" "$pics/180.png")
pass "Up turned the worm: head-up picture at $(echo "$heads" | head -n 1)"

wait_title "$main" 5 '0h 0m [1-9]s'
wait_title "$main" 8 '0h 0m ([3-9]|[1-5][0-9])s'
pass "the clock in the title counts"

send_keys "$main" Escape Return F1
# The game goes on: its clock ticks on after the keys.
wait_clock_tick "$main" 3
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended on Escape, Enter or F1"
# (By its id: the clock's banner scrolls through the title.)
xdotool search --onlyvisible --name . | grep -qx "$main" || fail "the main window went away"
pass "Escape, Enter and F1 swallowed"
