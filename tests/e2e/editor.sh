# The level editor as a player uses it: a new normal level from the menu, a click refused in a
# start lane and one that places a barrier (the game's own barrier picture), Save As through the
# file chooser by keyboard, the file's bytes, the level loaded back, and Exit after the save
# question with status 1.
source "$(dirname "$0")/lib/common.bash"
# The file chooser's settings and its list of recent files stay inside the test's own folder.
export GSETTINGS_BACKEND=memory
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share" XDG_CONFIG_HOME="$WORK/home/.config"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"

(cd "$GAME_DIR" && exec "$BIN_DIR/GVedit" >"$WORK/editor.log" 2>&1) &
GAME_PID=$!

win=$(wait_window '^Gorlids Vrakka LevEdit$' 20)
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 175 ] || fail "with no level open the window is $WIDTH wide, not the title picture's 175"
pass "GVedit shows its title picture"
# Its desktop entry names the class its window has, so the desktop ties the two together.
wmclass=$(sed -n 's/^StartupWMClass=//p' "$SOURCE_DIR/dist/gorlids-gvedit.desktop")
xprop -id "$win" WM_CLASS | grep -q "\"${wmclass:-none}\"\$" ||
  fail "the window's $(xprop -id "$win" WM_CLASS) is not the entry's StartupWMClass '$wmclass'"

send_keys "$win" alt+f n n
wait_title "$win" 5 '^Untitled$'
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 640 ] || fail "a normal level's window is $WIDTH wide, not 640"
read -r ax ay < <(arena_origin "$win" 480)
pass "File, New Level, Normal Arena opens an Untitled 640 x 480 arena"

pics="$SOURCE_DIR/game/resources/pictures"
barriers="$pics/164.png $pics/165.png $pics/166.png $pics/193.png $pics/191.png $pics/190.png"
# Column 18, row 14 is worm 1's start cell: refused. Column 18, row 16 takes a barrier.
xdotool mousemove --sync $((ax + 300)) $((ay + 230)) click 1
xdotool mousemove --sync $((ax + 300)) $((ay + 260)) click 1
sleep 0.3
shot "$WORK/clicked.png"
# shellcheck disable=SC2086
found=$(pixels find "$WORK/clicked.png" "$ax" "$ay" $barriers)
[ "$(echo "$found" | awk '{ print $1, $2 }')" = "18 16" ] ||
  fail "expected one barrier, at (18, 16), in the game's pictures; found: ${found:-nothing}"
picture=$(echo "$found" | awk '{ print $3 }')
pass "the start lane refused the click, (18, 16) shows the game's barrier $picture"

# Save As: the name field has the keyboard; a typed path without extension gets ".gor".
send_keys "$win" alt+f a
dlg=$(wait_window '^Save As$' 10)
send_keys "$dlg" ctrl+a
xdotool type --delay 15 "$GAME_DIR/levels/mine"
sleep 0.5
xdotool key Return
wait_gone "$dlg" 5
wait_title "$win" 5 "/levels/mine\\.gor\$"
level="$GAME_DIR/levels/mine.gor"
[ -f "$level" ] || fail "no levels/mine.gor written"
python3 - "$level" <<'PY' || fail "levels/mine.gor is not the level as the editor writes it"
import sys
data = open(sys.argv[1], "rb").read()
assert data.startswith(b"normal\r\n"), data[:10]
body = data[len(b"normal\r\n"):]
assert body.endswith(b" ") and b"\r" not in body and b"\n" not in body, body[-10:]
numbers = body[:-1].split(b" ")
assert len(numbers) == 1131, len(numbers)
values = [int(n) for n in numbers]
at = (18 - 1) * 29 + (16 - 1)  # column by column from (1, 1)
assert 1 <= values[at] <= 6, values[at]
assert sum(1 for v in values if v) == 1, [i for i, v in enumerate(values) if v]
PY
pass "Save As wrote levels/mine.gor: \"normal\", CR LF, 1131 numbers each with one space, one barrier"

# A new level, then the saved one loaded back through the open dialog. A new level counts as
# changed until it is saved: Load asks first, and No leaves it.
send_keys "$win" alt+f n n
wait_title "$win" 5 '^Untitled$'
send_keys "$win" alt+f l
box=$(wait_window '^Save$' 5)
send_keys "$box" alt+n
dlg=$(wait_window '^Open GV Level File$' 10)
send_keys "$dlg" ctrl+l
xdotool type --delay 15 "$level"
sleep 0.5
xdotool key Return
wait_gone "$dlg" 5
wait_title "$win" 5 "/levels/mine\\.gor\$"
sleep 0.3
shot "$WORK/loaded.png"
# shellcheck disable=SC2086
again=$(pixels find "$WORK/loaded.png" "$ax" "$ay" $barriers)
[ "$again" = "$found" ] || fail "the loaded level shows '${again:-nothing}', not '$found'"
pass "Load brings the level back as it was saved"

# A change, then Exit: the save question, Yes saves, and the editor ends with status 1.
xdotool mousemove --sync $((ax + 100)) $((ay + 100)) click 1
send_keys "$win" alt+f x
box=$(wait_window '^Save$' 5)
send_keys "$box" alt+y
wait_exit 10
[ "$GAME_RC" = 1 ] || fail "Exit ended the editor with status $GAME_RC, not 1"
python3 - "$level" <<'PY' || fail "Yes to the save question did not save the change"
import sys
values = [int(n) for n in open(sys.argv[1], "rb").read().split(b"\r\n")[1].split()]
assert values[(6 - 1) * 29 + (6 - 1)] != 0
PY
pass "Exit asked to save, saved on Yes and ended with status 1"

# A level named on the command line by a relative path with "." and "..", its name not UTF-8: the
# title shows the tidy absolute path, the stray byte as GLib shows it (a replacement character).
name=$'odd\xff.gor'
cp "$GAME_DIR/levels/dm2.gor" "$GAME_DIR/levels/$name"
(cd "$GAME_DIR/sound" && exec "$BIN_DIR/GVedit" --folder "$GAME_DIR" "../levels/./$name" \
  >"$WORK/editor.log" 2>&1) &
GAME_PID=$!
win=$(wait_window '^/' 20)
expected="$(cd "$GAME_DIR" && pwd -P)/levels/odd"$'\xef\xbf\xbd'".gor"
title=$(xdotool getwindowname "$win")
[ "$title" = "$expected" ] || fail "the title is '$title', not '$expected'"
pass "a relative, non-UTF-8 file name shows in the title as its tidy absolute path"
