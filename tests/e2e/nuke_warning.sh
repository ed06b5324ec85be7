# Nuke's warning reads as one paragraph: its two sentences run on in the text box, wrapped at its
# width, in two lines ("lost!" does not stand alone on one).
source "$(dirname "$0")/lib/common.bash"

printf 'records' >"$GAME_DIR/sound/computer/null.wav"
(cd "$GAME_DIR" && exec "$BIN_DIR/Nuke" >"$WORK/game.log" 2>&1) &
GAME_PID=$!
dialog=$(wait_window '^Gorlids Nuke$' 10)
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$dialog")"
# The text box: 21, 7, 220 x 34 dialog units, 1.5 pixels across and 1.625 down each.
shot "$WORK/nuke.png"
convert "$WORK/nuke.png" -crop "330x56+$((X + 31))+$((Y + 11))" +repage "$WORK/warning.png"
lines=$("$PYTHON" - "$WORK/warning.png" <<'PY'
import sys
from PIL import Image
box = Image.open(sys.argv[1]).convert("L")
w, h = box.size
inked = [any(box.getpixel((x, y)) < 80 for x in range(w)) for y in range(h)]
print(sum(1 for y in range(h) if inked[y] and (y == 0 or not inked[y - 1])))
PY
)
[ "$lines" = 2 ] || fail "the warning is laid out in $lines lines, not 2"
pass "the warning reads as one paragraph in two lines"
