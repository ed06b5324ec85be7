# Leaving by the Game menu from the keyboard: Alt+G opens the menu (the key filter lets Alt
# combinations through), X chooses Exit, the window goes at once, a farewell taunt plays to its end,
# no plain copy of the records stays behind, and the program ends with status 1.
export SDL_AUDIODRIVER=disk
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"
export SDL_DISKAUDIOFILE="$WORK/audio.raw"

# Only the farewell taunts make a sound here: whatever the disk driver wrote was one of them.
rm -rf "$GAME_DIR/sound/mk" "$GAME_DIR/sound/worms"
mkdir -p "$GAME_DIR/sound/mk" "$GAME_DIR/sound/computer"
for name in fool nuthin laugh1 laugh2 laugh3 iwin fatality yousuck; do
  sox -n -r 22050 -b 16 -c 1 "$GAME_DIR/sound/mk/$name.wav" synth 2.5 sine 440 vol 0.5
done

start_game
dismiss_welcome
main=$(play_single_player) || exit 1

echo "left behind" >"$GAME_DIR/sound/computer/null2.wav"

# The Game menu pops up as one more window of the game's.
menu_item "$main" g x
# The window goes first; the taunt then plays to its end with nothing left on screen.
wait_gone "$main" 1.5
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its farewell taunt could play"
pass "the window is gone while the farewell taunt plays"
wait_exit 10
[ "$GAME_RC" = 1 ] || fail "exit status $GAME_RC, not 1"
pass "Alt+G, X ends the game with status 1"

[ ! -e "$GAME_DIR/sound/computer/null2.wav" ] || fail "the records' working copy was left behind"
pass "no working copy left behind"

[ -s "$WORK/audio.raw" ] || fail "the disk audio driver wrote nothing"
peak=$(sox -t raw -r 22050 -e signed -b 16 -c 1 "$WORK/audio.raw" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
awk -v p="$peak" 'BEGIN { exit !(p > 0.2) }' || fail "no farewell taunt was heard (peak $peak)"
pass "a farewell taunt played (peak amplitude $peak)"
