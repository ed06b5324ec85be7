# Replays as a player finds them: a game played and left with F2 is kept in replays/; Game >
# Replays... lists it and Watch plays it in the game window, the title saying REPLAY with its keys,
# 2 doubling the speed, Space pausing, Escape back to the main menu, the records untouched; Game >
# Practice a level... plays a level labelled PRACTICE that leaves the records as they were; and
# `gorlids --replay FILE` watches a file.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"

start_game
dismiss_welcome
main=$(play_single_player)
wait_focus "$main" 5
# A lap round the arena's edge, then F2.
for turn in "Up 0.5" "Left 0.8" "Down 1.0" "Right 1.3"; do
  send_keys "$main" "${turn% *}"
  sleep "${turn#* }"
done
send_keys "$main" F2  # a new game: the first one is done and kept
ready=$(wait_window '^GET READY!$' 20)
wait_gone "$ready" 15
kept=$(ls "$GAME_DIR/replays/"*.gvr 2>/dev/null | wc -l)
[ "$kept" = 1 ] || fail "$kept replays kept after one game, not 1"
pass "the game left with F2 was kept in replays/"
wait_focus "$main" 5
menu_item "$main" g r
list=$(wait_window '^Replays$' 10)
keep_shot replays-list
send_keys "$list" Return
wait_gone "$list" 5
wait_title "$main" 10 '^REPLAY 1x .*\[Space\] pause'
pass "Watch plays the replay: $(xdotool getwindowname "$main")"
# (The game it interrupted has gone into the play time by now.)
records=$(md5sum <"$GAME_DIR/sound/computer/null.wav")
send_keys "$main" space
wait_title "$main" 5 '^REPLAY PAUSED'
sleep 0.5
keep_shot replay-watch
send_keys "$main" s s
send_keys "$main" 2
wait_title "$main" 5 '^REPLAY 2x'
pass "Space pauses, 2 doubles the speed"
send_keys "$main" Escape
wait_menu 20 >/dev/null || fail "Escape did not lead back to the main menu"
[ "$(md5sum <"$GAME_DIR/sound/computer/null.wav")" = "$records" ] ||
  fail "watching a replay changed the records"
pass "Escape ends watching, back at the main menu; the records are as they were"

main=$(play_single_player)
wait_focus "$main" 5
menu_item "$main" g p
practice=$(wait_window '^Practice a level$' 10)
keep_shot practice
send_keys "$practice" Return
wait_gone "$practice" 5
wait_title "$main" 10 '^PRACTICE'
pass "Practice a level plays one, labelled: $(xdotool getwindowname "$main")"
keep_shot practice-play
# (The game it interrupted has gone into the play time by now; the practice's own never does.)
records=$(md5sum <"$GAME_DIR/sound/computer/null.wav")
wait_clock_tick "$main" 5
send_keys "$main" F3
wait_menu 20 >/dev/null || fail "F3 did not lead from the practice to the main menu"
[ "$(md5sum <"$GAME_DIR/sound/computer/null.wav")" = "$records" ] ||
  fail "a practice changed the records"
pass "back from the practice, the records are as they were"

file=$(ls "$GAME_DIR/replays/"*.gvr | head -n 1)
cp "$file" "$WORK/shared.gvr"
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_ARGS=(-automation --replay "$WORK/shared.gvr")  # unattended: no message of the day
start_game
main=$(wait_window '^REPLAY' 30)
pass "gorlids --replay FILE watches the file"
keep_shot replay-file
finish
