#!/bin/bash
# Takes the screenshots the AppStream metainfo names, under Xvfb, of the programs in BIN_DIR:
#   arena.png   the game a few seconds into a single-player game in the normal arena
#   editor.png  GVedit with a standard level open
# Usage: bash dist/screenshots/take.sh [BIN_DIR]     (default build/bin; writes beside this script)
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
SOURCE_DIR=$(cd "$HERE/../.." && pwd)
BIN_DIR=$(cd "${1:-$SOURCE_DIR/build/bin}" && pwd)
if [ -z "${GV_SHOTS_DISPLAY:-}" ]; then
  export GV_SHOTS_DISPLAY=1
  exec timeout -k 10 120 "$HERE/../../tools/on_xvfb.sh" bash "$0" "$BIN_DIR"
fi
export SDL_AUDIODRIVER=dummy NO_AT_BRIDGE=1 ASAN_OPTIONS=detect_leaks=0
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
git -C "$SOURCE_DIR" archive HEAD data | tar -x -C "$work"

window() {  # the id of the first visible window titled like $1, waiting up to 20 s
  for _ in $(seq 200); do
    local id; id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window '$1'" >&2; exit 1
}
gone() { while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do sleep 0.05; done; }

# The game: past a first-use greeting and the countdown, the worm turned away from the wall.
(cd "$work/data" && exec "$BIN_DIR/gorlids" >/dev/null 2>&1) &
pid=$!
for _ in $(seq 200); do
  box=$(xdotool search --onlyvisible --name '^Welcome to Gorlids Vrakka!$' 2>/dev/null | head -n 1)
  [ -n "$box" ] && { xdotool windowfocus --sync "$box" key Return; break; }
  xdotool search --onlyvisible --name '^GET READY!$' >/dev/null 2>&1 && break
  sleep 0.1
done
window '^GET READY!$' >/dev/null
gone '^GET READY!$'
main=$(window '^Gorlids Vrakka')
xdotool windowfocus --sync "$main"
sleep 1.2
xdotool key Up
sleep 0.8
xdotool key Left
# The worm flashes while it is new in the arena: of a few shots, keep the greenest.
for i in 1 2 3 4 5 6; do
  sleep 0.15
  import -window "$main" "$work/try$i.png"
done
best=$(/usr/bin/python3 - "$work"/try*.png <<'PY'
import sys
from PIL import Image
def green(path):
    return sum(1 for r, g, b in Image.open(path).convert("RGB").getdata() if g > 150 > r and b < 100)
print(max(sys.argv[1:], key=green))
PY
)
cp "$best" "$work/arena.png"
kill "$pid"; wait "$pid" 2>/dev/null || true

# The editor with the fourth standard level.
(cd "$work/data" && exec "$BIN_DIR/GVedit" "$work/data/levels/lev4.gor" >/dev/null 2>&1) &
pid=$!
win=$(window 'lev4\.gor$')
sleep 0.5
import -window "$win" "$work/editor.png"
kill "$pid"; wait "$pid" 2>/dev/null || true
pid=""

for shot in arena editor; do
  convert "$work/$shot.png" -strip -define png:compression-level=9 "$HERE/$shot.png"
  echo "wrote $HERE/$shot.png ($(identify -format '%wx%h' "$HERE/$shot.png"))"
done
