# The game's Level Editor command (Options menu) starts GVedit from beside the game, in the game
# folder, and its window opens.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"
export GSETTINGS_BACKEND=memory
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share" XDG_CONFIG_HOME="$WORK/home/.config"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"

start_game
dismiss_welcome
enter_single_player
ready=$(wait_window '^GET READY!$' 20)
main=$(wait_window '^Gorlids Vrakka' 5)
wait_gone "$ready" 15

# The Options menu pops up as one more window of the game's.
shown=$(xdotool search --onlyvisible --pid "$GAME_PID" | wc -l)
send_keys "$main" alt+o
until=$(deadline 5)
while [ "$(xdotool search --onlyvisible --pid "$GAME_PID" | wc -l)" -le "$shown" ]; do
  before "$until" || fail "Alt+O opened no menu"
  sleep 0.05
done
xdotool key l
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
