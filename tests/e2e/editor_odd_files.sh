# The level editor given odd files, as a user might: a named pipe on its command line opens the
# window and an "Unable to open" box at once (nothing waits for a writer); and a
# level opened through a symbolic link is saved into the file the link names, the link staying.
source "$(dirname "$0")/lib/common.bash"
export GSETTINGS_BACKEND=memory

# ---- a FIFO on the command line ----
mkfifo "$WORK/pipe.gor"
(cd "$GAME_DIR" && exec "$BIN_DIR/GVedit" "$WORK/pipe.gor" >"$WORK/editor.log" 2>&1) &
GAME_PID=$!
# The box's words ("... cannot be read: Not a regular file") are the editor's unit tests' to check.
box=$(wait_window '^Unable to open$' 10)
pass "GVedit pipe.gor shows the \"Unable to open\" box at once"
send_keys "$box" Return
wait_gone "$box" 5
win=$(wait_window 'pipe\.gor$' 5)
send_keys "$win" alt+f x
wait_exit 10
[ "$GAME_RC" = 1 ] || fail "Exit ended the editor with status $GAME_RC, not 1"
pass "the editor goes on after the box and exits as ever"

# ---- Save through a link ----
mkdir -p "$WORK/real"
cp "$GAME_DIR/levels/lev1.gor" "$WORK/real/mylevel.gor"
ln -s real/mylevel.gor "$WORK/link.gor"
(cd "$GAME_DIR" && exec "$BIN_DIR/GVedit" "$WORK/link.gor" >>"$WORK/editor.log" 2>&1) &
GAME_PID=$!
win=$(wait_window 'link\.gor$' 10)
sleep 0.5
read -r ax ay < <(arena_origin "$win" 480)
# Column 3, row 27: inside the border, away from every start lane.
xdotool mousemove --sync $((ax + 3 * 16 + 8)) $((ay + 27 * 16 + 8)) click 1
sleep 0.3
send_keys "$win" alt+f s
sleep 0.5
xdotool search --onlyvisible --name "^Can't Save$" >/dev/null && fail "the save was refused"
[ -L "$WORK/link.gor" ] || fail "link.gor is no longer a link"
[ "$(readlink "$WORK/link.gor")" = real/mylevel.gor ] || fail "link.gor now points elsewhere"
python3 - "$WORK/real/mylevel.gor" "$GAME_DIR/levels/lev1.gor" <<'PY' ||
import sys
saved = [int(n) for n in open(sys.argv[1], "rb").read().split(b"\r\n", 1)[1].split()]
old = [int(n) for n in open(sys.argv[2], "rb").read().split(b"\r\n", 1)[1].split()]
at = (3 - 1) * 29 + (27 - 1)  # column by column from (1, 1)
assert old[at] == 0 and saved[at] != 0, (old[at], saved[at])
assert [v for i, v in enumerate(saved) if i != at] == [v for i, v in enumerate(old) if i != at]
PY
  fail "real/mylevel.gor does not hold the edited level"
pass "Save through link.gor wrote the edit into real/mylevel.gor, the link stays"
send_keys "$win" alt+f x
wait_exit 10
