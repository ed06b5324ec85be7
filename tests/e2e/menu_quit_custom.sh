# The first-use welcome sits centred on the main menu, itself centred on the screen; the Quit area
# at its corner pixel ends the program with status 1. At the next start three worms, two of them
# human and one steered by the computer, play the custom sequence "MyLevels.txt" in the large
# arena, reached by the keyboard in the setup (three challengers force the large arena).
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"

centre_x() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo $((X + WIDTH / 2)); }
centre_y() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo $((Y + HEIGHT / 2)); }
near() { [ $(($1 - $2)) -le 1 ] && [ $(($2 - $1)) -le 1 ]; }

start_game
welcome=$(wait_window '^Welcome to Gorlids Vrakka!$' 20) || exit 1
menu=$(wait_menu 5) || exit 1
near "$(centre_x "$welcome")" "$(centre_x "$menu")" && near "$(centre_y "$welcome")" "$(centre_y "$menu")" ||
  fail "the welcome is not centred on the menu"
near "$(centre_x "$menu")" 640 && near "$(centre_y "$menu")" 512 || fail "the menu is not centred on the screen"
pass "the welcome is centred on the menu, the menu on the screen"
# The menu itself is named as the main window is, but has no caption bar.
for id in $(xdotool search --all --onlyvisible --pid "$GAME_PID" --name '^Gorlids Vrakka$'); do
  captionless "$id" || fail "the main window stands on screen beside the main menu"
done
pass "the main window is out of sight while the main menu shows"
send_keys "$welcome" Return
wait_gone "$welcome" 5
click_at "$menu" 200 285
wait_exit 15
[ "$GAME_RC" = 1 ] || fail "the Quit area ended the game with status $GAME_RC, not 1"
[ -e "$GAME_DIR/sound/computer/null2.wav" ] && fail "a plain copy of the records stayed behind"
pass "the Quit area at (200, 285): exit status 1"

start_game
menu=$(wait_menu 20) || exit 1
click_at "$menu" 335 250
local_choice=$(wait_window_sized 316x190 10) || exit 1
click_at "$local_choice" 315 189
setup=$(wait_window '^Multiplayer Setup$' 10) || exit 1
# The challengers' field has the focus; four Tabs on is "Custom".
send_keys "$setup" 3 Tab Tab Tab Tab space
sleep 0.6
send_keys "$setup" Return
wait_gone "$setup" 5
previous=""
for player in 1 2 3; do
  entry=$(wait_player_entry 10 "$menu $previous") || exit 1
  if [ "$player" = 3 ]; then send_keys "$entry" Tab Tab space Tab space; else send_keys "$entry" Return; fi
  wait_gone "$entry" 5
  previous=$entry
done
ready=$(wait_window '^GET READY!$' 10) || exit 1
main=$(wait_window '^Gorlids Vrakka' 5) || exit 1
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" = 800 ] || fail "the custom match's window is $WIDTH wide, not 800"
near "$(centre_x "$ready")" "$(centre_x "$main")" && near "$(centre_y "$ready")" "$(centre_y "$main")" ||
  fail "GET READY! is not centred on the main window"
wait_gone "$ready" 15
wait_title "$main" 5 '^Gorlids Vrakka'
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended on the custom sequence"
pass "three worms on the custom sequence in the large arena, GET READY! centred on the window"
