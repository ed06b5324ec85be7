# The game as installed: `cmake --install` into a temporary DESTDIR under /usr, that tree made
# read-only. Each installed program answers --help, --version and a bad option without a display.
# The installed game, started from an empty HOME in an empty working directory, makes the player's
# folder ~/.local/share/gorlids from the shipped one (levels and texts copied, sounds linked), plays,
# and keeps its records there; Nuke started the same way deletes them there; the editor opens a
# level named by its absolute path, as a file manager passes it. Each program's windows carry its
# desktop icon. Started inside the installed folder, the game and Nuke work in the player's folder;
# a player's folder that would lie in the installed one is refused before anything is made.
# Nothing in the installed tree changes, nothing is written in the working directory.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"

ROOT="$WORK/root"
DESTDIR="$ROOT" cmake --install "$BIN_DIR/.." --prefix /usr >"$WORK/install.log" 2>&1 ||
  fail "cmake --install: $(tail -n 5 "$WORK/install.log")"
GAMES="$ROOT/usr/games"
SHIPPED="$ROOT/usr/share/gorlids"
for p in gorlids GVedit Nuke; do [ -x "$GAMES/$p" ] || fail "$p is not installed in /usr/games"; done
ICONS="$ROOT/usr/share/icons/hicolor"
# Window $1 shows the desktop icon $2, at every size it carries (16 to 128 pixels).
desktop_icon() {
  local sizes; sizes=$(/usr/bin/python3 "$E2E_LIB/window_icon.py" "$1" "$ICONS" "$2" 2>&1) ||
    fail "window '$(xdotool getwindowname "$1")': $sizes"
  [ "$sizes" = "16 24 32 48 64 128" ] || fail "window '$(xdotool getwindowname "$1")' icons: $sizes"
}
[ -f "$SHIPPED/levels/lev1.gor" ] || fail "the levels are not installed in /usr/share/gorlids"

# Every path of the tree with its kind, mode and link target, and every file's checksum.
tree_list() {
  (cd "$ROOT" && find . -printf '%p %y %m %l\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
chmod -R a-w "$ROOT"
tree_list >"$WORK/tree.before"
on_exit 'chmod -R u+w "$ROOT" 2>/dev/null'

# ---- the command line of each program, with no display to open a window on ----
for p in gorlids GVedit Nuke; do
  out=$(env -u DISPLAY "$GAMES/$p" --help 2>"$WORK/err"); rc=$?
  [ "$rc" = 0 ] || fail "$p --help ended with status $rc: $(cat "$WORK/err")"
  echo "$out" | head -n 1 | grep -q "^Usage: $p \[OPTION\]" || fail "$p --help: $(echo "$out" | head -n 1)"
  echo "$out" | grep -q -- '--folder DIR' || fail "$p --help does not name --folder"
  [ ! -s "$WORK/err" ] || fail "$p --help wrote to stderr: $(cat "$WORK/err")"
  out=$(env -u DISPLAY "$GAMES/$p" --version 2>"$WORK/err"); rc=$?
  [ "$rc" = 0 ] || fail "$p --version ended with status $rc"
  echo "$out" | head -n 1 | grep -Eq "^$p \(Gorlids Vrakka\) [0-9]+\.[0-9]+$" ||
    fail "$p --version: $(echo "$out" | head -n 1)"
  out=$(env -u DISPLAY "$GAMES/$p" --no-such-option 2>&1 >/dev/null); rc=$?
  [ "$rc" = 2 ] || fail "$p with a bad option ended with status $rc, not 2"
  echo "$out" | grep -q -- "--no-such-option" || fail "$p does not name the bad option: $out"
  echo "$out" | grep -q -- "Try '$p --help'" || fail "$p does not point to --help: $out"
done
pass "--help, --version and a bad option for gorlids, GVedit and Nuke"

# ---- the installed game from an empty HOME, somewhere else ----
export HOME="$WORK/home"
# (The harness keeps the settings, with a closed port for the online server, in the work folder.)
unset XDG_DATA_HOME XDG_CACHE_HOME
mkdir -p "$HOME" "$WORK/elsewhere"
PLAYER="$HOME/.local/share/gorlids"
RECORDS="$PLAYER/sound/computer/null.wav"

(cd "$WORK/elsewhere" && exec "$GAMES/gorlids" "${GAME_ARGS[@]}" >"$WORK/game.log" 2>&1) &
GAME_PID=$!

# Up to the arena's countdown: a first-use greeting, if the game shows one, is answered on the way,
# and the main menu leads into a single-player game.
until=$(deadline 30)
ready="" menu_done="" menu_seen="" welcomed=""
while [ -z "$ready" ]; do
  before "$until" || fail "the installed game showed no GET READY! within 30 s"
  kill -0 "$GAME_PID" 2>/dev/null || fail "the installed game ended at start: $(cat "$WORK/game.log")"
  for id in $(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null); do
    case "$(xdotool getwindowname "$id" 2>/dev/null)" in
      "Welcome to Gorlids Vrakka!")
        desktop_icon "$id" gorlids; send_keys "$id" Return; wait_gone "$id" 5; welcomed=1 ;;
      "GET READY!") ready=$id ;;
    esac
    # The main menu: the single player panel, then OK in the options. The greeting comes just
    # after the menu shows and takes the clicks while it is up: wait for it a moment.
    if [ -z "$menu_done" ]; then
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
      if [ "${WIDTH:-0}x${HEIGHT:-0}" = 350x293 ]; then
        [ -n "$menu_seen" ] || menu_seen=$(deadline 1.5)
        if [ -n "$welcomed" ] || ! before "$menu_seen"; then enter_single_player; menu_done=1; fi
      fi
    fi
  done
  sleep 0.1
done
main=$(wait_window '^Gorlids Vrakka' 5)
desktop_icon "$main" gorlids
pass "the installed game starts from an empty HOME, its windows with its desktop icon"

[ -d "$PLAYER/levels" ] && [ -d "$PLAYER/sound" ] || fail "no player's folder $PLAYER"
for f in levels/lev1.gor ReadMe.txt Multiplayer.txt MyLevels.txt; do
  [ -f "$PLAYER/$f" ] && [ ! -L "$PLAYER/$f" ] || fail "$f is not copied into the player's folder"
  cmp -s "$PLAYER/$f" "$SHIPPED/$f" || fail "$f in the player's folder differs from the shipped one"
done
n_shipped=$(find "$SHIPPED/sound" -name '*.wav' | wc -l)
n_linked=0
while read -r wav; do
  rel=${wav#"$SHIPPED/"}
  [ -e "$PLAYER/$rel" ] || fail "$rel is not in the player's folder"
  [ -L "$PLAYER/$rel" ] && [ "$(readlink -f "$PLAYER/$rel")" = "$(readlink -f "$wav")" ] &&
    n_linked=$((n_linked + 1))
done < <(find "$SHIPPED/sound" -name '*.wav')
[ "$n_linked" = "$n_shipped" ] || fail "$n_linked of $n_shipped sounds link to the installed ones"
pass "the player's folder: levels and texts copied, $n_linked sounds linked"

# Play two seconds (the worm crawls right from the middle and meets the wall after three): the
# clock in the title counts.
wait_gone "$ready" 15
wait_title "$main" 10 '0h 0m [2-9]s'
pass "the installed game plays"

# Leave by the Game menu: Alt+G, X.
menu_item "$main" g x
wait_exit 15
[ "$GAME_RC" = 1 ] || fail "the game ended with status $GAME_RC, not 1"

[ -s "$RECORDS" ] || fail "no records in the player's folder"
played=$("$BIN_DIR/make_test_records" --dump "$RECORDS" |
  awk 'NR == 4 { h = $0 } NR == 5 { m = $0 } NR == 6 { s = $0 } END { print h * 3600 + m * 60 + s }')
[ "${played:-0}" -ge 2 ] || fail "the records there hold ${played:-no} seconds of play"
[ -z "$(ls -A "$WORK/elsewhere")" ] || fail "the game wrote in its working directory: $(ls -A "$WORK/elsewhere")"
pass "records with $played s of play kept in $PLAYER"

# ---- Nuke, started the same way, deletes them there ----
(cd "$WORK/elsewhere" && exec "$GAMES/Nuke" >"$WORK/nuke.log" 2>&1) &
GAME_PID=$!
dlg=$(wait_window '^Gorlids Nuke$' 20)
desktop_icon "$dlg" gorlids-nuke
xdotool mousemove --sync --window "$dlg" 196 106 click 1
box=$(wait_window '^Nuke$' 10)
desktop_icon "$box" gorlids-nuke
[ "$(xprop -id "$box" WM_WINDOW_ROLE | sed -n 's/.*= "\(.*\)"/\1/p')" = nuke-done ] ||
  fail "Nuke did not say it is done"
send_keys "$box" Return
wait_exit 10
[ "$GAME_RC" = 0 ] || fail "Nuke ended with status $GAME_RC"
[ ! -e "$RECORDS" ] || fail "Nuke left the records in the player's folder"
[ -f "$PLAYER/levels/lev1.gor" ] || fail "Nuke took more than the records"
pass "Nuke deleted the records in the player's folder"

# ---- the editor opens a level by its absolute path ----
mkdir -p "$WORK/downloads"
cp "$SHIPPED/levels/lev3.gor" "$WORK/downloads/An Arena.gor"
(cd "$WORK/elsewhere" && exec "$GAMES/GVedit" "$WORK/downloads/An Arena.gor" >"$WORK/editor.log" 2>&1) &
GAME_PID=$!
win=$(wait_window 'An Arena\.gor$' 20)
desktop_icon "$win" gorlids-gvedit
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 640 ] || fail "the editor's window is $WIDTH wide, not the normal arena's 640"
kill "$GAME_PID"; wait "$GAME_PID" 2>/dev/null; GAME_PID=""
[ -z "$(ls -A "$WORK/elsewhere")" ] || fail "a program wrote in its working directory: $(ls -A "$WORK/elsewhere")"
pass "GVedit opens $WORK/downloads/An Arena.gor"

# ---- started inside the installed folder, the programs work in the player's folder ----
# The game writes the first-use records again (Nuke deleted them above), in the player's folder.
(cd "$SHIPPED" && exec "$GAMES/gorlids" "${GAME_ARGS[@]}" >"$WORK/inside.log" 2>&1) &
GAME_PID=$!
box=$(wait_window '^Welcome to Gorlids Vrakka!$' 30)
send_keys "$box" Return
wait_gone "$box" 5
until=$(deadline 10)
until [ -s "$RECORDS" ]; do
  before "$until" || fail "started in $SHIPPED, the game wrote no records in $PLAYER"
  sleep 0.1
done
kill "$GAME_PID"; wait "$GAME_PID" 2>/dev/null; GAME_PID=""
pass "started in the installed folder, the game keeps its records in $PLAYER"
(cd "$SHIPPED/levels" && exec "$GAMES/Nuke" >"$WORK/nuke-inside.log" 2>&1) &
GAME_PID=$!
dlg=$(wait_window '^Gorlids Nuke$' 20)
xdotool mousemove --sync --window "$dlg" 196 106 click 1
box=$(wait_window '^Nuke$' 10)
role=$(xprop -id "$box" WM_WINDOW_ROLE | sed -n 's/.*= "\(.*\)"/\1/p')
send_keys "$box" Return
wait_exit 10
[ "$role" = nuke-done ] && [ "$GAME_RC" = 0 ] || fail "Nuke in the installed folder: $role, status $GAME_RC"
[ ! -e "$RECORDS" ] || fail "Nuke started in the installed folder left the player's records"
pass "started in the installed folder, Nuke deletes the player's records"

# ---- a player's folder that would lie in the installed folder is refused before it is made ----
(cd "$WORK/elsewhere" && XDG_DATA_HOME="$SHIPPED/data" exec "$GAMES/gorlids" "${GAME_ARGS[@]}" \
  >"$WORK/refused.log" 2>&1) &
GAME_PID=$!
box=$(wait_window '^gorlids$' 30)
send_keys "$box" Return
wait_exit 10
[ "$GAME_RC" = 1 ] || fail "the game with its folder in the installed one ended with status $GAME_RC"
[ ! -e "$SHIPPED/data" ] || fail "the game made its folder inside the installed one"
pass "a player's folder inside the installed folder is refused, nothing made"

# ---- the installed tree is as installed ----
tree_list >"$WORK/tree.after"
diff "$WORK/tree.before" "$WORK/tree.after" >"$WORK/tree.diff" ||
  fail "the installed tree changed: $(head -n 10 "$WORK/tree.diff")"
pass "nothing in the installed tree changed ($(grep -c . "$WORK/tree.before") entries)"

# ---- the installed game moved: the player's sound links are pointed at the new place ----
chmod u+w "$ROOT"
mkdir -p "$WORK/moved"
mv "$ROOT/usr" "$WORK/moved/usr"
on_exit 'chmod -R u+w "$WORK/moved" 2>/dev/null'
MOVED="$WORK/moved/usr/share/gorlids"
[ ! -e "$PLAYER/sound/mk/fatality.wav" ] || fail "the sound links still lead somewhere after the move"
(cd "$WORK/elsewhere" && exec "$WORK/moved/usr/games/gorlids" "${GAME_ARGS[@]}" >"$WORK/moved.log" 2>&1) &
GAME_PID=$!
# The folder is repaired before the first window: any window of the game will do.
until=$(deadline 30)
until xdotool search --onlyvisible --pid "$GAME_PID" >/dev/null 2>&1; do
  before "$until" || fail "the moved game showed no window within 30 s"
  kill -0 "$GAME_PID" 2>/dev/null || fail "the moved game ended: $(tail -n 3 "$WORK/moved.log")"
  sleep 0.05
done
n_linked=0
while read -r wav; do
  rel=${wav#"$MOVED/"}
  [ "$(readlink -f "$PLAYER/$rel")" = "$(readlink -f "$wav")" ] && n_linked=$((n_linked + 1))
done < <(find "$MOVED/sound" -name '*.wav' ! -name 'null*.wav')
n_shipped=$(find "$MOVED/sound" -name '*.wav' ! -name 'null*.wav' | wc -l)
kill "$GAME_PID"; wait "$GAME_PID" 2>/dev/null; GAME_PID=""
[ "$n_linked" = "$n_shipped" ] || fail "$n_linked of $n_shipped sounds lead into the moved game"
pass "after the game moved, its next start points all $n_linked sound links at the new place"
