# The game's Level Editor command (Options menu) starts GVedit from beside the game, in the game
# folder, and its window opens.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"
export GSETTINGS_BACKEND=memory
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/.local/share" XDG_CONFIG_HOME="$WORK/home/.config"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"

start_game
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
