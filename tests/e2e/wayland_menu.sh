# The game on a Wayland desktop: weston's headless compositor with its pixel renderer, the game
# talking Wayland (GDK_BACKEND=wayland). The compositor places the windows, so the game says whose
# window each one is. At the first start the welcome box stands over the main menu picture, as a
# window of the menu's, and nothing else of the game is on screen; with records, the menu picture
# alone is, its panels on the screen, caption-less and at its exact size. (Weston's headless backend
# has no keyboard or pointer: nothing is pressed here.)
source "$(dirname "$0")/lib/common.bash"
command -v weston >/dev/null || fail "weston is missing (setup.sh --tests installs it)"
command -v weston-screenshooter >/dev/null || fail "weston-screenshooter is missing"

export XDG_RUNTIME_DIR="$WORK/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=gv-wayland
weston --backend=headless-backend.so --use-pixman --debug --socket="$WAYLAND_DISPLAY" \
  --width=1280 --height=1024 --idle-time=0 >"$WORK/weston.log" 2>&1 &
WESTON_PID=$!
on_exit 'kill "$WESTON_PID" 2>/dev/null; wait "$WESTON_PID" 2>/dev/null'
until=$(deadline 10)
until [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]; do
  before "$until" || fail "weston did not start: $(tail -n 5 "$WORK/weston.log")"
  sleep 0.05
done

# Starts the game on the compositor only (no X display), its Wayland requests logged.
start_wayland_game() {
  (cd "$GAME_DIR" && DISPLAY='' GDK_BACKEND=wayland WAYLAND_DEBUG=client \
    exec "$BIN_DIR/gorlids" -Automation >"$WORK/game.log" 2>"$WORK/wayland.log") &
  GAME_PID=$!
}
stop_game() {
  kill "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=""
}

# The game's windows on screen, top first, as "x y width height title", from weston's scene graph.
game_windows() {
  timeout 5 weston-debug scene-graph 2>/dev/null | awk -v pid="$GAME_PID" '
    /^\tView [0-9]+ \(role xdg_toplevel, PID / {
      mine = index($0, "PID " pid ",") > 0
      title = $0; sub(/.*top-level window \047/, "", title); sub(/\047 of .*/, "", title)
      next
    }
    mine && /^\t\tposition: / {
      gsub(/[(),]/, " "); print $2, $3, $5 - $2, $6 - $3, title; mine = 0
    }'
}

# Waits up to $1 seconds until the game shows windows titled as $2 says, top first, each title in
# brackets (a caption-less one is named "Gorlids Vrakka" as well), the last one of size $3 (WxH),
# the same in three looks in a row (a window just mapped may not have found its place yet); prints them.
wait_windows() {
  local until; until=$(deadline "$1") shown="" steady="" looks=0
  while before "$until"; do
    shown=$(game_windows)
    if [ -n "$shown" ] &&
      [ "$(echo "$shown" | cut -d' ' -f5- | sed 's/.*/[&]/' | tr -d '\n')" = "$2" ] &&
      [ "$(echo "$shown" | tail -n 1 | awk '{ print $3 "x" $4 }')" = "$3" ]; then
      [ "$shown" = "$steady" ] && looks=$((looks + 1)) || looks=1
      steady=$shown
      [ "$looks" -ge 3 ] && { echo "$shown"; return 0; }
    else
      steady="" looks=0
    fi
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended; Wayland log: $(tail -n 5 "$WORK/wayland.log")"
    sleep 0.2
  done
  fail "the game's windows on screen: '${shown:-none}', wanted: '$2', the last $3, in three looks in a row"
}

screenshot() {
  rm -f "$WORK"/wayland-screenshot*.png
  (cd "$WORK" && timeout 10 weston-screenshooter) || fail "weston-screenshooter failed"
  ls "$WORK"/wayland-screenshot*.png 2>/dev/null | head -n 1
}

# ---- First start: the welcome box over the menu, nothing else ----
start_wayland_game
windows=$(wait_windows 30 "[Welcome to Gorlids Vrakka!][Gorlids Vrakka]" 350x293) || exit 1
# Its compositor is told the welcome belongs to the menu screen: the box's parent is the
# caption-less toplevel (the menu's, the only one of the game's while the menu is up: the main
# window is out of sight), not nil.
"$PYTHON" - "$WORK/wayland.log" <<'PY' || fail "the welcome box is not a window of the menu's"
import re, sys
titles, parents = {}, {}
for line in open(sys.argv[1], errors="replace"):
    m = re.search(r"-> (xdg_toplevel@\d+)\.set_parent\((\S+?)\)", line)
    if m:
        parents[m.group(1)] = m.group(2)
    m = re.search(r'-> (xdg_toplevel@\d+)\.set_title\("(.*)"\)', line)
    if m:
        titles[m.group(1)] = m.group(2)
        if m.group(2) == "Welcome to Gorlids Vrakka!":
            parent = parents.get(m.group(1), "nil")
            print("welcome's parent:", parent, repr(titles.get(parent)))
            sys.exit(0 if parent != "nil" and titles.get(parent) == "Gorlids Vrakka" else 1)
sys.exit(1)
PY
pass "first start: the welcome box over the menu picture, its window, and no other game window"
stop_game

# ---- With records: the menu picture alone, its panels on screen ----
"$BIN_DIR/make_test_records" --table "$GAME_DIR/sound/computer/null.wav" normal \
  "Wayland Champ" "Hello" "Second" "Third" 30 20 10 >/dev/null || fail "no records written"
start_wayland_game
windows=$(wait_windows 30 "[Gorlids Vrakka]" 350x293) || exit 1
read -r mx my _ <<<"$windows"
sleep 0.5
file=$(screenshot)
keep_shot menu "$file"
"$PYTHON" - "$file" "$SOURCE_DIR/game/resources/pictures/161.png" "$mx" "$my" <<'PY' ||
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
menu = Image.open(sys.argv[2]).convert("RGB")
x0, y0 = int(sys.argv[3]), int(sys.argv[4])
# The two panels (single player 19..135 x 84..250, head to head 210..335 x 84..250), pixel for
# pixel where the game draws no figures over them.
same = total = 0
for left, right in ((19, 135), (210, 335)):
    for y in range(84, 251):
        for x in range(left, right + 1):
            total += 1
            same += shot.getpixel((x0 + x, y0 + y)) == menu.getpixel((x, y))
print("panel pixels as in the picture: %d of %d" % (same, total))
sys.exit(0 if same >= 0.98 * total else 1)
PY
  fail "the menu window does not show the menu picture's panels"
pass "with records: the menu picture alone, its panels on screen"
stop_game
