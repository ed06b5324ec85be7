# Where the game's windows stand under a window manager, as a player sees them: the network
# dialogs over the main menu as the setup dialogs stand (the lobby, opened once the menu has gone,
# where the menu stood: in the middle of the screen); the two-worm match board over the arena, as
# large as it and where it stands (the menu bar clear), framed by wall to its corners; the game
# window centred on the screen for the normal arena and again for the large arena that follows it.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"
GAME_ARGS=(-Automation)
SCREEN_W=1280 SCREEN_H=1024

# A match the setup remembers: two worms with one life each in "vrakka", so one death ends the
# round and the match, and the board comes at the next level start.
printf '[LastMatch]\nChallengers=2\nStyle=vrakka\nLives=1\nRounds=1\nArena=normal\n' \
  >>"$XDG_CONFIG_HOME/gorlids/gorlids.ini"

# The centre of window $1's client area: "x y".
centre_of() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
}

# Fails unless window $2's client area is centred on the point "$3 $4" within $5 pixels across
# and $6 down; $1 names the window for the message.
expect_centred() {
  local cx cy
  read -r cx cy < <(centre_of "$2")
  local dx=$((cx - $3)) dy=$((cy - $4))
  [ "${dx#-}" -le "$5" ] && [ "${dy#-}" -le "$6" ] ||
    fail "$1 is centred on ($cx, $cy), not on ($3, $4)"
}

start_game
dismiss_welcome
menu=$(wait_menu 20) || exit 1
read -r mx my < <(centre_of "$menu")

# The network dialogs: centred on the menu, each as "Multiplayer Setup" is.
click_at "$menu" 210 84
choice=$(wait_window_sized 316x190 10) || exit 1
click_at "$choice" 184 100
setup=$(wait_window '^Multiplayer Setup$' 10) || exit 1
expect_centred "Multiplayer Setup" "$setup" "$mx" "$my" 2 2
send_keys "$setup" Escape
wait_gone "$setup" 5
click_at "$menu" 210 84
choice=$(wait_window_sized 316x190 10) || exit 1
click_at "$choice" 100 100
netsetup=$(wait_window '^Net Game Setup$' 10) || exit 1
expect_centred "Net Game Setup" "$netsetup" "$mx" "$my" 2 2
send_keys "$netsetup" Tab Return
client=$(wait_window '^Client Setup$' 10) || exit 1
expect_centred "Client Setup" "$client" "$mx" "$my" 2 2
keep_shot client_setup
pass "Net Game Setup and Client Setup are centred on the menu, as Multiplayer Setup is"
send_keys "$client" Escape
wait_gone "$client" 5
menu=$(wait_menu 10) || exit 1
click_at "$menu" 210 84
choice=$(wait_window_sized 316x190 10) || exit 1
click_at "$choice" 100 100
netsetup=$(wait_window '^Net Game Setup$' 10) || exit 1
send_keys "$netsetup" Return
setup=$(wait_window '^Multiplayer Setup$' 10) || exit 1
send_keys "$setup" Return
accept_player_entries "$menu" 2
lobby=$(wait_window '^Network Game$' 10) || exit 1
sleep 0.3
expect_centred "the lobby" "$lobby" $((SCREEN_W / 2)) $((SCREEN_H / 2)) 2 2
keep_shot lobby
pass "the lobby stands in the middle of the screen, where the menu stood"
send_keys "$lobby" Escape
wait_gone "$lobby" 5

# The two-worm match on the normal arena, and its board.
menu=$(wait_menu 20) || exit 1
click_at "$menu" 210 84
choice=$(wait_window_sized 316x190 10) || exit 1
click_at "$choice" 184 100
setup=$(wait_window '^Multiplayer Setup$' 10) || exit 1
send_keys "$setup" Return
accept_player_entries "$menu" 2
ready=$(wait_window '^GET READY!$' 10) || exit 1
main=$(wait_window '^Gorlids Vrakka' 5) || exit 1
wait_gone "$ready" 15
sleep 0.3
# The window's frame is centred on the screen: its client area lies lower by the title bar.
expect_centred "the normal arena's window" "$main" $((SCREEN_W / 2)) $((SCREEN_H / 2)) 8 40
read -r nx ny < <(centre_of "$main")
read -r arena_x arena_y < <(arena_origin "$main" 464)
# Nobody steers: both worms crawl into the walls; the board comes at the next level start.
until=$(deadline 60) board=""
while before "$until" && [ -z "$board" ]; do
  for id in $(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null); do
    captionless "$id" || continue
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "$WIDTH" -ge 600 ] && { board=$id; break; }
  done
  sleep 0.1
done
[ -n "$board" ] || fail "no match board within 60 s"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$board")"
board_x=$X board_y=$Y
[ "${WIDTH}x${HEIGHT}" = 640x464 ] || fail "the board is ${WIDTH}x${HEIGHT}, not the arena's 640x464"
[ "$board_x" = "$arena_x" ] && [ "$board_y" = "$arena_y" ] ||
  fail "the board stands at $board_x,$board_y, not over the arena at $arena_x,$arena_y"
shot "$WORK/board.png"
keep_shot board "$WORK/board.png"
# The wall reaches every corner: no corner cell is black.
for corner in "0 0" "624 0" "0 448" "624 448"; do
  read -r cx cy <<<"$corner"
  "$PYTHON" - "$WORK/board.png" $((board_x + cx)) $((board_y + cy)) <<'PY' || fail "the board's corner cell at $corner is black"
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
x0, y0 = int(sys.argv[2]), int(sys.argv[3])
dark = sum(1 for x in range(x0, x0 + 16) for y in range(y0, y0 + 16)
           if max(shot.getpixel((x, y))) < 16)
sys.exit(0 if dark < 64 else 1)
PY
done
pass "the two-worm board: over the arena, 640 x 464 where it stands, wall at all four corners"
send_keys "$board" Return
wait_gone "$board" 5
# The next level's countdown, then back to the menu.
ready=$(wait_window '^GET READY!$' 10) || exit 1
wait_gone "$ready" 15

# The large arena after the normal one: centred on the screen as well, not left at the normal
# window's top-left corner.
send_keys "$main" F3
menu=$(wait_menu 20) || exit 1
click_at "$menu" 210 84
choice=$(wait_window_sized 316x190 10) || exit 1
click_at "$choice" 184 100
setup=$(wait_window '^Multiplayer Setup$' 10) || exit 1
send_keys "$setup" BackSpace 3
sleep 0.6
send_keys "$setup" Return
accept_player_entries "$menu" 3
ready=$(wait_window '^GET READY!$' 10) || exit 1
main=$(wait_window '^Gorlids Vrakka' 5) || exit 1
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" = 800 ] || fail "the large arena's window is $WIDTH wide, not 800"
expect_centred "the large arena's window" "$main" $((SCREEN_W / 2)) $((SCREEN_H / 2)) 8 40
read -r lx ly < <(centre_of "$main")
[ "$((lx - nx))" -ge -2 ] && [ "$((lx - nx))" -le 2 ] ||
  fail "the large window's centre ($lx, $ly) is not the normal one's ($nx, $ny)"
pass "the large arena's window after the normal one: centred on the screen"
