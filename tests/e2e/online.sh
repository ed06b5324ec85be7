# The online services as a player meets them, against Python's standard web server on loopback
# serving a copy of the sample service: the news in the message of the day after the splash and
# again from Help > "Message of the day"; with nothing listening "INTERNET NOT FOUND!"; version
# "135" brings the "Upgrade" question, whose Yes starts AutoUpgrade; access "133" brings
# "ACCESS DENIED!".
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"
GAME_ARGS=()

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

SERVICE="$WORK/service"
cp -r "$SOURCE_DIR/service" "$SERVICE"
PORT=$(free_port)
(cd "$SERVICE" && exec timeout 300 python3 -m http.server "$PORT" --bind 127.0.0.1 \
  >"$WORK/server.log" 2>&1) &
SERVER_PID=$!
on_exit 'kill "$SERVER_PID" 2>/dev/null'
serving() {
  python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=1)' \
    "http://127.0.0.1:$PORT/" 2>/dev/null
}
for _ in $(seq 100); do serving && break; sleep 0.05; done
serving || fail "the web server did not start"
requests() { grep -c '"GET /gorlids/data/' "$WORK/server.log"; }

stop_game() {
  kill "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
}

# news.dat in the game folder, its CR LF line ends shown as "\n".
news() { tr -d '\r' <"$GAME_DIR/news.dat"; }

# The light bulb on screen inside window $1, and text in the strip beside it: prints "x y" of the
# bulb relative to the window.
bulb_and_headline() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  shot "$WORK/motd.png"
  /usr/bin/python3 - "$WORK/motd.png" "$SOURCE_DIR/game/resources/pictures/107.png" \
    "$X" "$Y" "$WIDTH" "$HEIGHT" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
bulb = Image.open(sys.argv[2]).convert("RGB")
x0, y0, w, h = (int(v) for v in sys.argv[3:7])
win = shot.crop((x0, y0, x0 + w, y0 + h)).load()
b = bulb.load()
probe = [(20, 10), (20, 26), (20, 45), (5, 5), (35, 30)]
for y in range(h - 53):
    for x in range(w - 40):
        if all(win[x + px, y + py] == b[px, py] for px, py in probe) and \
           all(win[x + i, y + j] == b[i, j] for j in range(53) for i in range(40)):
            dark = sum(1 for j in range(53) for i in range(40, 300)
                       if x + i < w and sum(win[x + i, y + j]) < 200)
            if dark < 20:
                sys.exit("bulb at %d %d, but no headline beside it" % (x, y))
            print(x, y)
            sys.exit(0)
sys.exit("no light bulb in the window")
PY
}

# ---- The sample service: its news after the splash, and again from the Help menu ----
set_online_server "127.0.0.1:$PORT"
start_game
motd=$(wait_window '^Gorlids Message of the Day$' 20)
[ "$(requests)" = 3 ] || fail "expected the news, version and access downloads, log: $(cat "$WORK/server.log")"
expected=$(grep -v '^;' "$SERVICE/gorlids/data/news.dat")
[ "$(news | grep -v '^;')" = "$expected" ] || fail "news.dat is not the server's news: $(news)"
at=$(bulb_and_headline "$motd") || fail "message of the day: $at"
pass "the sample news in the message of the day (bulb at $at)"
send_keys "$motd" Return
wait_gone "$motd" 5
dismiss_welcome
main=$(play_single_player) || exit 1
# The Help menu pops up as one more window of the game's; M picks "Message of the day".
menu_item "$main" h m
motd=$(wait_window '^Gorlids Message of the Day$' 10)
[ "$(requests)" = 6 ] || fail "Help > Message of the day did not fetch the three files again"
bulb_and_headline "$motd" >/dev/null || fail "the second message of the day shows no news"
send_keys "$motd" Return
wait_gone "$motd" 5
pass "Help > Message of the day fetches and shows the news again"
stop_game

# ---- Nothing listening ----
set_online_server "127.0.0.1:$(free_port)"
start_game
motd=$(wait_window '^Gorlids Message of the Day$' 20)
[ "$(news)" = "INTERNET NOT FOUND!
You will be unable to compete for world records, download the latest news or check for upgrades during this session." ] ||
  fail "news.dat without a server: $(news)"
bulb_and_headline "$motd" >/dev/null || fail "no headline without a server"
pass "nothing listening: INTERNET NOT FOUND!"
stop_game

# ---- Another version on the server: the upgrade question; Yes starts AutoUpgrade ----
set_online_server "127.0.0.1:$PORT"
printf '135\n' >"$SERVICE/gorlids/data/version.dat"
printf '#!/bin/sh\necho "started with $# arguments" >"%s/upgraded"\n' "$WORK" >"$GAME_DIR/AutoUpgrade"
chmod +x "$GAME_DIR/AutoUpgrade"
start_game
box=$(wait_window '^Upgrade$' 20)
send_keys "$box" alt+y
wait_gone "$box" 5
motd=$(wait_window '^Gorlids Message of the Day$' 10)
for _ in $(seq 50); do [ -e "$WORK/upgraded" ] && break; sleep 0.1; done
[ "$(cat "$WORK/upgraded" 2>/dev/null)" = "started with 0 arguments" ] || fail "AutoUpgrade was not started"
[ "$(news | grep -v '^;')" = "$expected" ] || fail "the upgrade question changed the news"
pass "version 135: the Upgrade question, and Yes started AutoUpgrade"
stop_game

# ---- An access list that leaves this version out ----
printf '134\n' >"$SERVICE/gorlids/data/version.dat"
printf '133\n' >"$SERVICE/gorlids/data/access.dat"
start_game
motd=$(wait_window '^Gorlids Message of the Day$' 20)
[ "$(news)" = "ACCESS DENIED!
Sorry, but you will temporarily be unable to download game data.  If there is an upgrade available, please upgrade Gorlids to regain access.  If not, please be patient; we are working hard to fix the problem." ] ||
  fail "news.dat with access 133: $(news)"
xdotool search --onlyvisible --name '^Upgrade$' >/dev/null 2>&1 && fail "an upgrade question for our own version"
pass "access 133: ACCESS DENIED!"
stop_game
