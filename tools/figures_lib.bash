# Shared by the figures scripts (tools/measure_*.sh): a work folder with its own HOME and game
# folder, an X server of their own whose pid they know (its CPU counts with the game's), the game
# started and taken into play as a player does, keys sent over one X connection, CPU ticks and
# min / median / max. A script sets ROOT and BIN_DIR, then sources this file.

set -u
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" NO_AT_BRIDGE=1
TICK=$(getconf CLK_TCK)

# ---- The work folder: HOME, settings and the game folder, never the user's ----
WORK=$(mktemp -d "${TMPDIR:-/tmp}/gv-figures.XXXXXX")
export HOME="$WORK/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_CONFIG_HOME/gorlids" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
GAME_DIR="$WORK/game"
PID=""   # the game
XPID=""  # the X server
KEYS_PID=""
FIGURES_EXIT=()  # more to do at the end: figures_on_exit COMMAND
figures_on_exit() { FIGURES_EXIT+=("$1"); }
figures_cleanup() {
  local command
  for command in "${FIGURES_EXIT[@]}"; do eval "$command"; done
  [ -n "$KEYS_PID" ] && kill "$KEYS_PID" 2>/dev/null
  [ -n "$PID" ] && kill "$PID" 2>/dev/null && wait "$PID" 2>/dev/null
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
  rm -rf "$WORK"
}
trap figures_cleanup EXIT
trap 'exit 1' TERM INT HUP

# A fresh copy of the shipped game folder (what the repository holds, whatever a player left in
# data/) at $GAME_DIR.
fresh_game() {
  rm -rf "$GAME_DIR"
  bash "$ROOT/tools/copy_shipped_game.sh" "$ROOT" "$GAME_DIR"
}

# The online server the game asks for its news: $1 (host:port).
use_online_server() { printf '[Online]\nServer=%s\n' "$1" >"$XDG_CONFIG_HOME/gorlids/gorlids.ini"; }
free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# The same for UDP (a network match's port).
free_udp_port() {
  python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# The sample service on loopback, as a player's game finds its server: news in the message of the
# day. The game is pointed at it.
serve_sample_service() {
  local port; port=$(free_port)
  (cd "$ROOT/service" && exec python3 -m http.server "$port" --bind 127.0.0.1 >/dev/null 2>&1) &
  local server=$!
  figures_on_exit "kill $server 2>/dev/null"
  local i
  for ((i = 0; i < 100; i++)); do
    python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=1)' \
      "http://127.0.0.1:$port/" 2>/dev/null && break
    sleep 0.05
  done
  use_online_server "127.0.0.1:$port"
}
# Nothing is fetched from this machine unless a script asks for the sample service.
use_online_server "127.0.0.1:$(free_port)"

# ---- The X server: Xvfb on the first free display, no reset when its last client leaves ----
# Sets DISPLAY and XPID (the server's pid, for its CPU figure).
start_x_server() {
  local fd_file="$WORK/display"
  exec 3>"$fd_file"
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -noreset -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XPID=$!
  exec 3>&-
  local i
  for ((i = 0; i < 200; i++)); do [ -s "$fd_file" ] && break; sleep 0.05; done
  [ -s "$fd_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$fd_file")"
  for ((i = 0; i < 100; i++)); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
}

# ---- The game ----
# Starts the game in $GAME_DIR with the arguments given; its standard error goes to $WORK/log.
start_game() {
  : >"$WORK/log"
  (cd "$GAME_DIR" && date +%s%N >"$WORK/t0" && exec "$BIN_DIR/gorlids" "$@" 2>"$WORK/log") &
  PID=$!
}
stop_game() {
  [ -n "$PID" ] || return 0
  kill "$PID" 2>/dev/null
  wait "$PID" 2>/dev/null
  PID=""
}

visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }
# The game's visible window of size $1 (WxH).
sized() {
  local id X Y WIDTH HEIGHT SCREEN WINDOW
  for id in $(xdotool search --onlyvisible --pid "$PID" 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "${WIDTH}x${HEIGHT}" = "$1" ] && { echo "$id"; return 0; }
  done
  return 1
}
# A click at pixel ($2, $3) of window $1.
click_at() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --sync $((X + $2)) $((Y + $3)) click 1
}
# Waits up to $1 seconds until the command after it succeeds.
wait_for() {
  local end=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.02
  done
}
shown() { [ -n "$(visible "$1")" ]; }
not_shown() { ! shown "$1"; }
# Return on the window titled $1 once it shows, then waits until it has gone; false if it never
# showed within $2 seconds.
answer() {
  wait_for "$2" shown "$1" || return 1
  focus "$(visible "$1")"
  xdotool key Return
  wait_for 5 not_shown "$1"
}

# From the start to play, as a player gets there: the message of the day unless the game was
# started with -Automation (Return: "Continue to Gorlids"), the greeting of a game folder without
# records, the main menu's single player panel, the skill $1 (easy, normal or hard; as shown:
# Medium) ticked in the options and OK, and the countdown. Sets MAIN to the game window's id;
# false when the game did not get that far within 40 s.
into_single_player() {
  local skill=${1:-normal} until=$((SECONDS + 40)) menu options
  [ "${MOTD:-1}" = 1 ] && { answer '^Gorlids Message of the Day$' 20 || return 1; }
  answer '^Welcome to Gorlids Vrakka!$' 20 || return 1
  while [ $SECONDS -lt $until ] && ! menu=$(sized 350x293); do sleep 0.05; done
  [ -n "${menu:-}" ] || return 1
  sleep 0.3
  click_at "$menu" 70 160
  wait_for 10 shown '^Single Player Options$' || return 1
  options=$(visible '^Single Player Options$')
  # The skill boxes, at the left of the options (their rows 44, 69, 94).
  case "$skill" in
    easy) click_at "$options" 32 44 ;;
    hard) click_at "$options" 32 94 ;;
  esac
  focus "$options"
  xdotool key Return
  wait_for 10 shown '^GET READY!$' || return 1
  wait_for 15 not_shown '^GET READY!$' || return 1
  MAIN=$(visible '^Gorlids Vrakka')
  [ -n "$MAIN" ] || return 1
  focus "$MAIN"
}

# ---- Keys over one X connection (tools/gtk/xtest_keys), as a keyboard sends them ----
keys_open() {
  [ -x "$BIN_DIR/xtest_keys" ] || { echo "no $BIN_DIR/xtest_keys (needs libxtst-dev)" >&2; exit 1; }
  coproc KEYS { exec "$BIN_DIR/xtest_keys"; }
}
key() { local k; for k in "$@"; do echo "$k" >&"${KEYS[1]}"; done; }
keys_close() {
  [ -n "$KEYS_PID" ] || return 0
  local fd=${KEYS[1]} pid=$KEYS_PID
  eval "exec $fd>&-"
  wait "$pid" 2>/dev/null
  KEYS_PID=""
}

# ---- Figures ----
# CPU ticks (user + system) process $1 has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Nanoseconds process $1 has run on a CPU so far, all its threads together (finer than the ticks,
# for short spans; a thread that has ended meanwhile is left out).
cpu_ns() { cat "/proc/$1/task/"*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
# Resident memory of process $1 in MB.
rss_mb() { awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
# "min / median / max" of the numbers given.
stats() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "none"; exit }
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%s / %s / %s", v[1], m, v[NR] }'
}
median() { stats "$@" | awk -F' / ' '{ print $2 }'; }
