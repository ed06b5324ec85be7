# Client Setup as a player meets it: a server where nobody answers brings Client Setup back with
# the reason and the fields as typed; Cancel goes back to the main menu; the next Client Setup
# opens with the name and server that were last used, kept in gorlids.ini.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"

# A port on loopback where nobody listens.
PORT=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
INI="$XDG_CONFIG_HOME/gorlids/gorlids.ini"

open_client_setup() {
  local menu choice netsetup
  menu=$(wait_menu 20) || exit 1
  click_at "$menu" 210 84
  choice=$(wait_window_sized 316x190 10) || exit 1
  click_at "$choice" 100 100
  netsetup=$(wait_window '^Net Game Setup$' 10) || exit 1
  send_keys "$netsetup" Tab Return
  wait_window '^Client Setup$' 10
}

start_game
dismiss_welcome
setup=$(open_client_setup) || exit 1
send_keys "$setup" ctrl+a BackSpace
xdotool type --delay 20 "Clio"
send_keys "$setup" Tab ctrl+a BackSpace
xdotool type --delay 20 "127.0.0.1:$PORT"
send_keys "$setup" Return
wait_gone "$setup" 5
# Nobody answers: within ENet's 5 s for a connection, Client Setup is back, saying why.
again=$(wait_window '^Client Setup$' 15) || fail "a failed connection did not come back to Client Setup"
keep_shot client_setup_failed
grep -q "^Name=Clio$" "$INI" || { cat "$INI" >&2; fail "the name was not kept in gorlids.ini"; }
grep -q "^Server=127.0.0.1:$PORT\$" "$INI" || fail "the server was not kept in gorlids.ini"
pass "nobody at the server: Client Setup again, the name and server kept"

# Cancel: the main menu.
send_keys "$again" Escape
wait_gone "$again" 5
setup=$(open_client_setup) || fail "Cancel did not go back to the main menu"
keep_shot client_setup_remembered
# The fields hold what was typed last: CONNECT as it stands tries the same server again.
send_keys "$setup" Return
wait_gone "$setup" 5
again=$(wait_window '^Client Setup$' 15) || fail "the remembered server was not tried"
send_keys "$again" Escape
wait_gone "$again" 5
wait_menu 10 >/dev/null || fail "no main menu after Cancel"
pass "Cancel goes back to the main menu; Client Setup opens with the last name and server"
finish
