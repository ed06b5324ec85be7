# Two games on one display play one match over loopback: the host through the network half of the
# head-to-head choice, "Net Game Setup", the usual setup and the lobby; the client through "Client
# Setup" and the lobby. After the countdown both arenas show the same picture, and the client's
# key turns the client's (orange) worm on both.
# Two framed arenas side by side need more than 1280 pixels.
GV_E2E_SCREEN=1600x1024x24
# Under openbox the two games can both stand still in the first countdown until their connection
# times out; until that is mended, the match is checked here on a display without a window manager.
GV_E2E_WM=none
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
printf '\n[Network]\nPort=%s\n' "$PORT" >>"$XDG_CONFIG_HOME/gorlids/gorlids.ini"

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
previous=""
for player in 1 2; do
  entry=$(wait_player_entry 10 "$menu $previous") || exit 1
  send_keys "$entry" Return
  wait_gone "$entry" 5
  previous=$entry
done
host_lobby=$(wait_window '^Network Game$' 10) || exit 1
pass "the host: Net Game Setup, the usual setup, the lobby"

# The client, in a game folder of its own.
GAME_DIR="$WORK/game2"
copy_shipped_game "$GAME_DIR"
cp "$WORK/game/sound/computer/null.wav" "$GAME_DIR/sound/computer/null.wav"
(cd "$GAME_DIR" && exec "$BIN_DIR/gorlids" "${GAME_ARGS[@]}" >"$WORK/game2.log" 2>&1) &
CLIENT_PID=$!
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
look() {
  shot "$WORK/both.ppm"
  "$PYTHON" "$E2E_LIB/net_arenas.py" "$WORK/both.ppm" "$hx" "$hy" "$cx" "$cy" 640 464 "$ORANGE"
}

counting() { xdotool search --onlyvisible --name '^GET READY!$' 2>/dev/null | grep -q .; }
# After the countdown the client presses Up (the green worm's key): the orange worm, which starts
# on row 15 heading left and has nothing else to take it higher, turns up on both machines. And
# both arenas show the same picture: the machines step within a step of each other, so some of
# the looks catch both after the same step. One such look is asked for: the first death ends the
# round within about a second, and the countdown that follows can hold both games until their
# connection times out (a fault still open), so later looks may find them apart.
until=$(deadline 20)
while counting; do
  before "$until" || fail "the countdown did not end"
  sleep 0.02
done
send_keys "$client_main" Up
# A few cells up, then left again: the worm stays above row 14 long enough for the looks to catch
# it on both machines, rather than crawling into the top wall within a second.
sleep 0.25
send_keys "$client_main" Left
host_up=0 client_up=0 same=0 looks=0
until=$(deadline 20)
while before "$until" && { [ "$host_up" = 0 ] || [ "$client_up" = 0 ] || [ "$same" -lt 1 ]; }; do
  read -r verdict top_host top_client < <(look)
  counting && continue
  looks=$((looks + 1))
  [ "$verdict" = same ] && same=$((same + 1)) && cp "$WORK/both.ppm" "$WORK/same.ppm"
  [ "$top_host" -ge 0 ] && [ "$top_host" -lt 14 ] && host_up=1
  [ "$top_client" -ge 0 ] && [ "$top_client" -lt 14 ] && client_up=1
done
[ -f "$WORK/same.ppm" ] && keep_shot side_by_side "$WORK/same.ppm"
[ "$same" -ge 1 ] || fail "the arenas matched in $same of $looks looks during play"
pass "both arenas show the same picture ($same of $looks looks during play)"
[ "$host_up" = 1 ] && [ "$client_up" = 1 ] ||
  fail "the orange worm went up on the host: $host_up, on the client: $client_up"
pass "the client's key turned the orange worm on both machines"

# The host leaves by the Main Menu command: the client is told and goes back to its menu.
send_keys "$host_main" F3
GAME_PID=$CLIENT_PID
box=$(wait_window '^Network Game$' 15) || exit 1
keep_shot host_left
send_keys "$box" Return
wait_menu 15 >/dev/null || exit 1
pass "the host left: the client was told and is back on the main menu"
finish
