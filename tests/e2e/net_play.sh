# Two games on one display play one match over loopback: the host through the network half of the
# head-to-head choice, "Net Game Setup", the usual setup and the lobby; the client through "Client
# Setup" and the lobby. After the countdown both arenas show the same pictures, step after step,
# and the client's key turns the client's (orange) worm on both; after the round's first death
# both come through the next round's countdown and play on in step, where the client's gamepad
# turns its worm on both and its Start is swallowed; Preferences, chosen from its menu, opens
# nothing. The client is the game with a virtual pad plugged in (pad_game), its buttons pressed
# through a pipe.
# Two framed arenas side by side need more than 1280 pixels.
GV_E2E_SCREEN=1600x1024x24
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"

# The first visible window of process $1 whose title matches $2, within $3 seconds. A search that
# races a window going away (the X server answers BadWindow) is simply tried again.
wait_pid_window() {
  local until id; until=$(deadline "$3")
  while before "$until"; do
    id=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

PORT=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# The host asks no router: nothing of a test may reach beyond this machine.
printf '\n[Network]\nPort=%s\nAskRouter=0\n' "$PORT" >>"$XDG_CONFIG_HOME/gorlids/gorlids.ini"

# The host.
start_game
HOST_PID=$GAME_PID
dismiss_welcome
menu=$(wait_menu 20) || exit 1
click_at "$menu" 210 84
choice=$(wait_window_sized 316x190 10) || exit 1
click_at "$choice" 100 100
netsetup=$(wait_window '^Net Game Setup$' 10) || exit 1
keep_shot net_game_setup
send_keys "$netsetup" Return
setup=$(wait_window '^Multiplayer Setup$' 10) || exit 1
send_keys "$setup" Return
accept_player_entries "$menu" 2
host_lobby=$(wait_window '^Network Game$' 10) || exit 1
pass "the host: Net Game Setup, the usual setup, the lobby"

# The client, in a game folder of its own.
GAME_DIR="$WORK/game2"
copy_shipped_game "$GAME_DIR"
cp "$WORK/game/sound/computer/null.wav" "$GAME_DIR/sound/computer/null.wav"
mkfifo "$WORK/pad"
exec 7<>"$WORK/pad"  # held open both ways: the game never reads an end of it
(cd "$GAME_DIR" && exec "$BIN_DIR/pad_game" "${GAME_ARGS[@]}" <"$WORK/pad" >"$WORK/game2.log" 2>&1) &
CLIENT_PID=$!
pad() { echo "$1" >&7; }
GAME_PID=$CLIENT_PID
on_exit "kill $CLIENT_PID 2>/dev/null"
menu2=$(wait_menu 20) || exit 1
click_at "$menu2" 210 84
choice=$(wait_window_sized 316x190 10) || exit 1
click_at "$choice" 100 100
netsetup=$(wait_window '^Net Game Setup$' 10) || exit 1
send_keys "$netsetup" Tab Return
client_setup=$(wait_window '^Client Setup$' 10) || exit 1
send_keys "$client_setup" ctrl+a BackSpace
xdotool type --delay 20 "Clio"
send_keys "$client_setup" Tab ctrl+a BackSpace
xdotool type --delay 20 "127.0.0.1:$PORT"
keep_shot client_setup
send_keys "$client_setup" Return
client_lobby=$(wait_pid_window "$CLIENT_PID" '^Network Game$' 15)
[ -n "$client_lobby" ] || fail "no lobby for the client"
pass "the client: Client Setup, the lobby"

GAME_PID=$HOST_PID
# Start takes Enter once the client is in.
sleep 1
keep_shot lobby
until=$(deadline 15)
while xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$host_lobby"; do
  before "$until" || fail "the host's lobby did not start the match"
  send_keys "$host_lobby" Return
  sleep 0.5
done
host_main=$(wait_pid_window "$HOST_PID" '^Gorlids Vrakka' 20)
client_main=$(wait_pid_window "$CLIENT_PID" '^Gorlids Vrakka' 20)
[ -n "$host_main" ] && [ -n "$client_main" ] || fail "no arena windows"
# Side by side once both countdowns are over (the client's title shows the host's round trip).
wait_title "$host_main" 20 ' Clio [0-9]+ ms'
wait_title "$client_main" 20 ' Green Worm [0-9]+ ms'
pass "both play, the title bars show the round trip ($(xdotool getwindowname "$client_main" | grep -Eo 'Green Worm [0-9]+ ms'))"
xdotool windowmove --sync "$host_main" 0 0
xdotool windowmove --sync "$client_main" 700 0
sleep 0.3
read -r hx hy < <(arena_origin "$host_main" 464)
read -r cx cy < <(arena_origin "$client_main" 464)
pics="$SOURCE_DIR/game/resources/pictures"
ORANGE=$(printf "$pics/%s.png," 196 195 197 205 198 199 204 203 194 202 200 201)
ORANGE=${ORANGE%,}
counting() { xdotool search --onlyvisible --name '^GET READY!$' 2>/dev/null | grep -q .; }
# Films both arenas for $1 seconds into file $2 (the film grabs the screen every few milliseconds).
film() { "$PYTHON" "$E2E_LIB/net_film.py" "$1" "$hx" "$hy" "$cx" "$cy" 640 464 "$ORANGE" >"$2"; }
# Both arenas showed the same pictures in the same order in film $1 (either machine may run up to
# a step ahead of the other, so the order is what counts, not two looks at one moment). $2 names
# the moment for the messages.
same_film() {
  local host client matched ordered
  read -r host client matched ordered _ <"$1"
  [ "${host:-0}" -ge 12 ] || fail "$2: the host's arena showed only ${host:-0} pictures"
  [ "$ordered" = yes ] && [ $((matched * 3)) -ge $(((host - 2) * 2)) ] ||
    fail "$2: of the host's $host pictures the client showed $matched (in order: $ordered)"
  pass "$2: the client showed $matched of the host's $host pictures, in the same order"
}
wait_countdown_over() {
  local until; until=$(deadline 30)
  while counting; do
    before "$until" || fail "the countdown did not end"
    sleep 0.02
  done
}

# After the countdown the client presses Up (the green worm's key): the orange worm, which starts
# on row 15 heading left and has nothing else to take it higher, turns up on both machines.
wait_countdown_over
film 3 "$WORK/film1" &
FILM=$!
send_keys "$client_main" Up
# A few cells up, then left again, rather than crawling into the top wall within a second.
sleep 0.25
send_keys "$client_main" Left
wait "$FILM"
same_film "$WORK/film1" "the first round"
read -r _ _ _ _ top_host top_client <"$WORK/film1"
[ "$top_host" -ge 0 ] && [ "$top_host" -lt 14 ] && [ "$top_client" -ge 0 ] && [ "$top_client" -lt 14 ] ||
  fail "the orange worm went up to row $top_host on the host, $top_client on the client"
pass "the client's key turned the orange worm on both machines"
keep_shot side_by_side

# The round's first death brings the next round's countdown, opened from inside a step: both
# games come through it and play on in step, their connection kept alive all along.
until=$(deadline 30)
while ! counting; do
  before "$until" || fail "no countdown for the next round"
  sleep 0.05
done
keep_shot next_round
# The client's pad: Up, as the key did in the first round, then Left again, and Start, which in a
# match pauses nothing (and opens no "Can't Pause" box).
wait_countdown_over
film 2 "$WORK/film2" &
FILM=$!
pad up
sleep 0.25
pad left
pad start
wait "$FILM"
same_film "$WORK/film2" "the next round"
read -r _ _ _ _ top_host top_client <"$WORK/film2"
[ "$top_host" -ge 0 ] && [ "$top_host" -lt 14 ] && [ "$top_client" -ge 0 ] && [ "$top_client" -lt 14 ] ||
  fail "after the pad's Up the orange worm went up to row $top_host on the host, $top_client on the client"
pass "the client's pad turned the orange worm on both machines"
! xdotool search --onlyvisible --name "^Can't Pause$" 2>/dev/null | grep -q . ||
  fail "the pad's Start reached the game"
keep_shot pad_turned
! xdotool search --onlyvisible --name '^Network Game$' 2>/dev/null | grep -q . ||
  fail "a game left the match in the next round"

# Preferences, which would stop one machine's game while the others wait, is refused in a match:
# chosen from the client's Options menu, it opens nothing and the match plays on.
wait_countdown_over
GAME_PID=$CLIENT_PID
menu_item "$client_main" o r
sleep 1.5
! xdotool search --onlyvisible --name '^Preferences$' 2>/dev/null | grep -q . ||
  fail "Preferences opened in a network match"
pass "Preferences is refused in a network match"
GAME_PID=$HOST_PID

# The host leaves by the Main Menu command (not during a countdown, which holds the match and
# takes no commands): the client is told and goes back to its menu.
wait_countdown_over
send_keys "$host_main" F3
GAME_PID=$CLIENT_PID
box=$(wait_window '^Network Game$' 15) || exit 1
keep_shot host_left
send_keys "$box" Return
wait_menu 15 >/dev/null || exit 1
pass "the host left: the client was told and is back on the main menu"
finish
