# Shared by the end-to-end scripts: a private display, a copy of the game folder, the game started
# in it, windows found by title, keys sent with XTEST, screenshots, and cleanup.
# A script sources this with its two arguments, BIN_DIR and SOURCE_DIR.

set -u
BIN_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
E2E_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Everything runs on its own X server, under a window manager as on a player's desktop (openbox;
# GV_E2E_WM=none leaves it out, to compare); re-enter this script on one, bounded in time.
if [ -z "${GV_E2E_DISPLAY_READY:-}" ]; then
  export GV_E2E_DISPLAY_READY=1
  wm=(--wm)
  [ "${GV_E2E_WM:-openbox}" = none ] && wm=()
  # A script that needs more room than 1280 x 1024 sets GV_E2E_SCREEN (WxHxD) before sourcing this.
  screen=()
  [ -n "${GV_E2E_SCREEN:-}" ] && screen=(--screen "$GV_E2E_SCREEN")
  exec timeout -k 10 "${GV_E2E_TIMEOUT:-240}" "$E2E_LIB/../../../tools/on_xvfb.sh" "${wm[@]}" \
    "${screen[@]}" bash "$0" "$@"
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
case "$ASAN_OPTIONS" in *detect_leaks*) ;; *) export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ;; esac
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export NO_AT_BRIDGE=1

WORK=$(mktemp -d "${TMPDIR:-/tmp}/gv-e2e.XXXXXX")
# A failed check leaves its message here, whatever shell it ran in: the test fails if it exists.
FAILED="$WORK/failed"
GAME_DIR="$WORK/game"
GAME_PID=""

# What a script wants done before the work folder goes (stop a server of its own, say): on_exit CMD.
EXIT_COMMANDS=()
on_exit() { EXIT_COMMANDS+=("$1"); }

cleanup() {
  local command
  for command in "${EXIT_COMMANDS[@]}"; do eval "$command"; done
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    kill "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
  fi
  rm -rf "$WORK"
}

finish() {
  local rc=$?
  [ -e "$FAILED" ] && rc=1
  cleanup
  exit "$rc"
}
trap finish EXIT
# A check that failed in a subshell (a command substitution, a pipeline) ends the test at once;
# so does being stopped (a timeout, Ctrl+C), the work folder going in every case.
trap 'exit 1' USR1 TERM INT HUP

# The shipped game folder only, never what a player left in data/.
copy_shipped_game() { bash "$E2E_LIB/../../../tools/copy_shipped_game.sh" "$SOURCE_DIR" "$1"; }
copy_shipped_game "$GAME_DIR"

# What the programs and the toolkit keep per user (settings, recent files, caches, a player's
# own game folder) goes to the work folder as well.
export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

# The game's online server is a closed port on loopback, so nothing is fetched from this machine.
# The message of the day is left out with the game's own switch for unattended starts; a script
# that wants it sets GAME_ARGS=() and may point the game at a server of its own with
# set_online_server.
GAME_ARGS=(-Automation)
set_online_server() {
  mkdir -p "$XDG_CONFIG_HOME/gorlids"
  printf '[Online]\nServer=%s\n' "$1" >"$XDG_CONFIG_HOME/gorlids/gorlids.ini"
}
set_online_server "127.0.0.1:$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"

# Screenshots worth a look (the dialogs on the way, the screen at a failure) are kept only when
# GV_E2E_SHOTS names a folder to keep them in: keep_shot NAME [FILE] copies FILE, or a fresh
# screenshot taken once the window had time to draw, to $GV_E2E_SHOTS/<test>-NAME.png.
keep_shot() {
  [ -n "${GV_E2E_SHOTS:-}" ] || return 0
  local file=${2:-}
  if [ -z "$file" ]; then sleep 0.3; file="$WORK/$1.png"; import -window root "$file" 2>/dev/null; fi
  mkdir -p "$GV_E2E_SHOTS" && cp "$file" "$GV_E2E_SHOTS/$(basename "$0" .sh)-$1.png" 2>/dev/null &&
    echo "screenshot: $GV_E2E_SHOTS/$(basename "$0" .sh)-$1.png" >&2
}

# Fails the test: in this shell by leaving it, in a subshell by telling this shell to leave too.
fail() {
  echo "FAIL: $*" >&2
  echo "$*" >>"$FAILED"
  if [ -s "$WORK/game.log" ]; then
    echo "--- the last program's output:" >&2
    tail -n 40 "$WORK/game.log" >&2
  fi
  if [ -n "${DISPLAY:-}" ] && import -window root "$WORK/failure.png" 2>/dev/null; then
    keep_shot failure "$WORK/failure.png"
  fi
  [ "$BASHPID" = "$$" ] || kill -USR1 "$$"
  exit 1
}

pass() { echo "ok: $*"; }

# Starts the game in the game folder copy; its output goes to $WORK/game.log.
start_game() {
  (cd "$GAME_DIR" && exec "$BIN_DIR/gorlids" "${GAME_ARGS[@]}" >"$WORK/game.log" 2>&1) &
  GAME_PID=$!
}

# A game folder without records greets the player and writes first-use records: press OK.
dismiss_welcome() {
  local box; box=$(wait_window '^Welcome to Gorlids Vrakka!$' 20)
  send_keys "$box" Return
  wait_gone "$box" 5
}

# Seconds since the epoch with fractions, for deadlines.
now() { date +%s.%N; }
before() { awk -v a="$(now)" -v b="$1" 'BEGIN { exit !(a < b) }'; }
deadline() { awk -v a="$(now)" -v s="$1" 'BEGIN { printf "%.3f", a + s }'; }

# The game's windows without a caption bar (the menu, the name entries, the match board) are named
# "Gorlids Vrakka" as the main window is: true when window $1 is one of them.
captionless() {
  [ "$(xdotool getwindowname "$1" 2>/dev/null)" = "Gorlids Vrakka" ] || return 1
  # No decorations asked for: the Motif hints' flags say decorations, and their value is 0.
  xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | grep -Eq '= 0x[0-9a-f]*[2367abef], 0x[0-9a-f]+, 0x0,'
}
export -f captionless

# Prints the id of the first visible window whose title matches the regular expression $1, waiting
# up to $2 seconds; fails when none appears. A caption-less window does not count: its name is
# the main window's.
wait_window() {
  local until; until=$(deadline "$2")
  while before "$until"; do
    local id="" candidate
    for candidate in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
      captionless "$candidate" || { id=$candidate; break; }
    done
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while waiting for window '$1'"
    sleep 0.05
  done
  fail "no window '$1' within $2 s"
}

# Waits up to $2 seconds until window $1 is no longer visible.
wait_gone() {
  local until; until=$(deadline "$2")
  while before "$until"; do
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.05
  done
  fail "window $1 still shown after $2 s"
}

# Waits up to $2 seconds until the title of window $1 matches the regular expression $3.
wait_title() {
  local until; until=$(deadline "$2")
  while before "$until"; do
    xdotool getwindowname "$1" 2>/dev/null | grep -Eq "$3" && return 0
    sleep 0.1
  done
  fail "title of window $1 is '$(xdotool getwindowname "$1" 2>/dev/null)', not /$3/, after $2 s"
}

# Waits up to $1 seconds for the game to end and sets GAME_RC to its exit status. (Not in a
# command substitution: only this shell can collect the status of its child.)
wait_exit() {
  local until; until=$(deadline "$1")
  while before "$until"; do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      wait "$GAME_PID"; GAME_RC=$?
      GAME_PID=""
      return 0
    fi
    sleep 0.05
  done
  fail "the game still runs after $1 s"
}

# Under a window manager xdotool's "getwindowgeometry" counts the frame's offset twice: asked by
# the scripts for "getwindowgeometry --shell ID", it answers from xwininfo instead, with the client
# area's place on the screen. Every other use goes to xdotool itself.
xdotool() {
  if [ "${1:-}" = getwindowgeometry ] && [ "${2:-}" = --shell ] && [ $# -eq 3 ]; then
    local info; info=$(xwininfo -id "$3" 2>/dev/null) || return 1
    awk -v id="$3" '/Absolute upper-left X:/ { print "X=" $NF }
      /Absolute upper-left Y:/ { print "Y=" $NF }
      /^  Width:/ { print "WIDTH=" $NF }
      /^  Height:/ { print "HEIGHT=" $NF }
      END { print "SCREEN=0"; print "WINDOW=" id }' <<<"$info"
    return 0
  fi
  command xdotool "$@"
}
export -f xdotool

# Waits up to $2 seconds until window $1 has the keyboard focus, given by the window manager (no
# focus of the script's own).
wait_focus() {
  local until; until=$(deadline "$2")
  while before "$until"; do
    [ "$(command xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep 0.05
  done
  fail "window $1 has no keyboard focus after $2 s (window $(command xdotool getwindowfocus) has)"
}

# Sends keys (xdotool key names) to window $1.
send_keys() {
  local win=$1; shift
  xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
  xdotool key --delay 30 "$@"
}

# The arena's top-left corner on the screen: the main window less its menu bar.
# Prints "x y" for window $1 with an arena of height $2.
arena_origin() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $((Y + HEIGHT - $2))"
}

# A screenshot of the whole screen; a name ending in .ppm gives the kind the pixel helpers read
# fastest.
shot() { import -window root -depth 8 "$1"; }

# Python helpers that read screenshots and pictures (the system's Python, which has Pillow).
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3
# Their status 0 and 1 are answers; anything else fails the test.
pixels() {
  "$PYTHON" "$E2E_LIB/pixels.py" "$@"
  local rc=$?
  [ "$rc" -le 1 ] || fail "pixels $1 could not look at $2 (status $rc)"
  return "$rc"
}

# Waits up to $1 seconds until the arena with its top-left corner at ($2, $3) shows, in a cell
# where the awk condition $4 on the column ($1) and row ($2) holds, one of the pictures $5...
# (worm heads, say); prints those cells as "col row picture".
wait_cells() {
  local secs=$1 ax=$2 ay=$3 cond=$4; shift 4
  local until; until=$(deadline "$secs")
  local cells=""
  while before "$until"; do
    import -window root -crop "640x464+$ax+$ay" +repage -depth 8 "$WORK/cells.ppm"
    cells=$(pixels find "$WORK/cells.ppm" 0 0 "$@")
    local found; found=$(echo "$cells" | awk "$cond")
    if [ -n "$found" ]; then echo "$found"; return 0; fi
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while waiting for the arena to show $*"
  done
  fail "no cell with $cond shows $* within $secs s (last seen: ${cells:-nothing})"
}

# Waits up to $2 seconds until the screen shows the picture $3 with its top-left corner at the
# top-left corner of window $1.
wait_picture() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  local until; until=$(deadline "$2")
  while before "$until"; do
    shot "$WORK/picture.ppm"
    pixels shows "$WORK/picture.ppm" "$X" "$Y" "$3" && return 0
    sleep 0.05
  done
  fail "window $1 does not show $(basename "$3") after $2 s"
}

# The play clock in the title of window $1 ("0h 0m 5s").
clock_of() { xdotool getwindowname "$1" 2>/dev/null | grep -Eo '[0-9]+h [0-9]+m [0-9]+s'; }

# Waits up to $2 seconds until the clock in the title of window $1 shows another time than it did.
wait_clock_tick() {
  local shown; shown=$(clock_of "$1")
  local until; until=$(deadline "$2")
  while [ "$(clock_of "$1")" = "$shown" ]; do
    before "$until" || fail "the clock in the title still stands at '$shown' after $2 s"
    sleep 0.05
  done
}
