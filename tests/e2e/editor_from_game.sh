# The game's Level Editor command (Options menu) starts GVedit from beside the game, in the game
# folder, and its window opens; closed, it is reaped while the game goes on.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"
export GSETTINGS_BACKEND=memory
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share" XDG_CONFIG_HOME="$WORK/home/.config"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"

# The game takes its orphaned descendants, as a container's first process or a session manager
# would: an editor left for someone else to reap would stay defunct under it.
(cd "$GAME_DIR" && exec /usr/bin/python3 -c '
import ctypes, os, sys
ctypes.CDLL(None).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER, kept across exec
os.execv(sys.argv[1], sys.argv[1:])' "$BIN_DIR/gorlids" "${GAME_ARGS[@]}" >"$WORK/game.log" 2>&1) &
GAME_PID=$!
dismiss_welcome
main=$(play_single_player) || exit 1

# The Options menu pops up as one more window of the game's.
menu_item "$main" o l
editor=$(wait_window '^Gorlids Vrakka LevEdit$' 20)
editor_pid=$(xdotool getwindowpid "$editor")
[ -n "$editor_pid" ] || fail "the editor window names no process"
on_exit 'kill "$editor_pid" 2>/dev/null'
[ "$(readlink "/proc/$editor_pid/cwd")" = "$(cd "$GAME_DIR" && pwd -P)" ] ||
  fail "the editor runs in $(readlink "/proc/$editor_pid/cwd"), not in the game folder"
[ "$(readlink "/proc/$editor_pid/exe")" = "$BIN_DIR/GVedit" ] ||
  fail "the editor started is $(readlink "/proc/$editor_pid/exe"), not the GVedit beside the game"
kill -0 "$GAME_PID" || fail "the game ended when the editor started"
pass "Options, Level Editor opens the GVedit window, in the game folder, and the game goes on"

# Closed, the editor leaves no defunct child of the game behind.
kill "$editor_pid"
until=$(deadline 10)
while before "$until" && [ -d "/proc/$editor_pid" ] && ! grep -q '^State:.*Z' "/proc/$editor_pid/status" 2>/dev/null; do
  sleep 0.1
done
sleep 0.5
zombies=$(ps --ppid "$GAME_PID" -o pid=,stat= | awk '$2 ~ /Z/ { print $1 }')
[ -z "$zombies" ] || fail "the game keeps defunct children: $zombies"
kill -0 "$GAME_PID" || fail "the game ended when the editor closed"
pass "the closed editor is reaped while the game goes on"
