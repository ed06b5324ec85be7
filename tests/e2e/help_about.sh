# Help and About from the Help menu: the help text is shown whole; in the About box a click on the
# icon drops the cheese, a drag takes it to the worm's mouth with a trail of black squares, "YUM",
# and the splash picture starts growing over the box; the next single-player game is played in
# grey, at pass 5. F1 opens nothing. Without "ReadMe.txt", Help says so and the game ends with 1.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"
command -v xclip >/dev/null || fail "xclip is missing (setup.sh installs it)"
pics="$SOURCE_DIR/game/resources/pictures"

# Window $1's area x y w h of screenshot $2 differs from picture $3 in this many pixels.
differs_from() {
  local win=$1 shot=$2 picture=$3 x=$4 y=$5 w=$6 h=$7
  eval "$(xdotool getwindowgeometry --shell "$win")"
  convert "$shot" -crop "${w}x${h}+$((X + x))+$((Y + y))" +repage "$WORK/crop.png"
  compare -metric AE "$WORK/crop.png" "$picture" null: 2>&1 | cut -d' ' -f1
}

# Game windows other than the main window and $1, titled exactly $2.
other_window() {
  for id in $(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null); do
    [ "$id" = "$1" ] && continue
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$2" ] && { echo "$id"; return 0; }
  done
  return 1
}

start_game
dismiss_welcome
main=$(play_single_player) || exit 1
# The worm crawls into the wall three times; after the Fatality picture (and the highscore dialogs
# if the score is good enough) nothing more opens by itself.
fatality=$(wait_window '^Fatality$' 30)
wait_gone "$fatality" 5
for _ in 1 2; do
  sleep 1
  for id in $(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null); do
    if captionless "$id"; then send_keys "$id" Return; wait_gone "$id" 5; fi
  done
done

# ---- About ----
menu_item "$main" h a
about=$(wait_window '^About Gorlids Vrakka$' 5)
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$about")"
ax=$X; ay=$Y
shot "$WORK/about.png"
xdotool mousemove $((ax + 30)) $((ay + 50)) click 1
sleep 1.8  # the laugh plays to its end first
shot "$WORK/cheese.png"
[ "$(differs_from "$about" "$WORK/cheese.png" "$pics/259.png" 300 120 16 16)" = 0 ] ||
  fail "no cheese at (300, 120) after a click on the icon"
pass "a click on the icon drops the cheese at (300, 120)"
other_window "$main" "Gorlids Vrakka" >/dev/null && fail "the icon's own click fed the cheese"

xdotool mousemove $((ax + 305)) $((ay + 125))
sleep 0.1
xdotool mousedown 1
for i in $(seq 1 10); do
  xdotool mousemove $((ax + 305 - i * 26)) $((ay + 125 - i * 7))
  sleep 0.05
done
xdotool mousemove $((ax + 40)) $((ay + 50))
sleep 0.3
shot "$WORK/dragged.png"
[ "$(differs_from "$about" "$WORK/dragged.png" "$pics/260.png" 300 120 16 16)" = 0 ] ||
  fail "no black square left behind where the cheese lay"
[ "$(differs_from "$about" "$WORK/dragged.png" "$pics/259.png" 40 50 16 16)" = 0 ] ||
  fail "the cheese did not follow the pointer to (40, 50)"
pass "the dragged cheese leaves a trail of black squares"
xdotool mouseup 1

until=$(deadline 5)
yum=""
while [ -z "$yum" ]; do
  yum=$(other_window "$main" "Gorlids Vrakka") || yum=""
  [ -n "$yum" ] && break
  before "$until" || fail "no YUM box after the cheese was let go over the mouth"
  sleep 0.05
done
pass "the cheese let go over the mouth: a box pops up"
send_keys "$yum" Return
wait_gone "$yum" 5
sleep 1.2
shot "$WORK/growing.png"
pixels same "$WORK/about.png" "$WORK/growing.png" $((ax + 0)) $((ay + 0)) 40 20 &&
  fail "nothing grows from the About box's top-left corner after the feast"
pixels same "$WORK/about.png" "$WORK/growing.png" $((ax + 150)) $((ay + 250)) 20 20 ||
  fail "the growing picture is already far larger than a few ticks make it"
pass "the splash picture grows from the top-left corner"
send_keys "$about" Return
wait_gone "$about" 5
wait_focus "$main" 2

# ---- F1 is the game's, Help is in the menu ----
send_keys "$main" F1
sleep 0.7
xdotool search --onlyvisible --name '^Help$' >/dev/null && fail "F1 opened Help"
pass "F1 swallowed"

menu_item "$main" h h
help=$(wait_window '^Help$' 5)
sleep 0.5
shot "$WORK/help.png"
eval "$(xdotool getwindowgeometry --shell "$help")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + 120)) click 1
send_keys "$help" ctrl+a ctrl+c
sleep 0.3
timeout 5 xclip -o -selection clipboard >"$WORK/shown.txt" ||
  fail "nothing to copy from the help field"
{ printf '\r\n'; cat "$GAME_DIR/ReadMe.txt"; } >"$WORK/expected.txt"
cmp -s "$WORK/shown.txt" "$WORK/expected.txt" ||
  fail "the help field is not a line break and ReadMe.txt ($(wc -c <"$WORK/shown.txt") bytes)"
pass "Help shows ReadMe.txt whole, after one line break"
send_keys "$help" Return
wait_gone "$help" 5
wait_focus "$main" 2
pass "the game window has the keyboard again after About and Help"

# ---- the next single-player game: pass 5, the grey worm ----
for _ in 1 2; do
  send_keys "$main" F2  # the first F2 may only end the demo
  ready=$(xdotool search --onlyvisible --name '^GET READY!$' 2>/dev/null | head -n 1)
  if [ -z "$ready" ]; then
    sleep 1
    ready=$(xdotool search --onlyvisible --name '^GET READY!$' 2>/dev/null | head -n 1)
  fi
  [ -n "$ready" ] && break
done
[ -n "$ready" ] || fail "F2 started no new game"
# The worm comes in shining yellow for a second: keep it off the walls until it shows its colour.
xdotool windowfocus --sync "$main"
wait_gone "$ready" 15
sleep 0.4
xdotool key Down
sleep 0.4
xdotool key Left
sleep 0.5
shot "$WORK/grey.png"
read -r ox oy < <(arena_origin "$main" 464)
grey=$(pixels find "$WORK/grey.png" "$ox" "$oy" "$pics"/2{39,40,41,42,43,44,45,46,47,48,49,50}.png)
green=$(pixels find "$WORK/grey.png" "$ox" "$oy" "$pics"/1{42,43,44,45,46,47,48,49,50,51,52,53}.png)
[ -n "$grey" ] && [ -z "$green" ] ||
  fail "the new game's worm is not grey (grey: ${grey:-none}; green: ${green:-none})"
pass "the next single-player game plays in grey: pass 5"

# ---- Help without ReadMe.txt ----
menu_item "$main" g x
wait_exit 15
rm "$GAME_DIR/ReadMe.txt"
start_game
main=$(play_single_player) || exit 1
menu_item "$main" h h
box=$(wait_window '^CRITICAL ERROR$' 5)
xdotool search --onlyvisible --name '^Help$' >/dev/null && fail "Help opened without its text"
send_keys "$box" Return
wait_exit 10
[ "$GAME_RC" = 1 ] || fail "exit status $GAME_RC, not 1"
pass "without ReadMe.txt: CRITICAL ERROR and exit status 1"
