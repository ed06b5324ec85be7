# Shared by the end-to-end scripts: a private display, a copy of the game folder, the game started
# in it, windows found by title, keys sent with XTEST, screenshots, and cleanup.
# A script sources this with its two arguments, BIN_DIR and SOURCE_DIR.

set -u
BIN_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
E2E_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Everything runs on its own X server; re-enter this script under xvfb-run, bounded in time.
if [ -z "${GV_E2E_DISPLAY_READY:-}" ]; then
  export GV_E2E_DISPLAY_READY=1
  exec timeout -k 10 "${GV_E2E_TIMEOUT:-240}" xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
case "$ASAN_OPTIONS" in *detect_leaks*) ;; *) export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ;; esac
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export NO_AT_BRIDGE=1

WORK=$(mktemp -d /tmp/gv-e2e.XXXXXX)
GAME_DIR="$WORK/game"
cp -r "$SOURCE_DIR/data" "$GAME_DIR"
GAME_PID=""

# The game's per-user settings live in the work folder, and its online server is a closed port on
# loopback, so nothing is fetched from this machine. The message of the day is left out with the
# game's own switch for unattended starts; a script that wants it sets GAME_ARGS=() and may point
# the game at a server of its own with set_online_server.
export XDG_CONFIG_HOME="$WORK/config"
GAME_ARGS=(-Automation)
set_online_server() {
  mkdir -p "$XDG_CONFIG_HOME/gorlids"
  printf '[Online]\nServer=%s\n' "$1" >"$XDG_CONFIG_HOME/gorlids/gorlids.ini"
}
set_online_server "127.0.0.1:$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"

cleanup() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
    kill "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then import -window root "$WORK/failure.png" 2>/dev/null && \
    cp "$WORK/failure.png" "/tmp/$(basename "$0" .sh)-failure.png" && \
    echo "screenshot: /tmp/$(basename "$0" .sh)-failure.png" >&2; fi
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

# Prints the id of the first visible window whose title matches the regular expression $1, waiting
# up to $2 seconds; fails when none appears.
wait_window() {
  local until; until=$(deadline "$2")
  while before "$until"; do
    local id; id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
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

shot() { import -window root "$1"; }

# Python helpers that read screenshots (PPM through ImageMagick) without extra packages.
pixels() { python3 "$E2E_LIB/pixels.py" "$@"; }
