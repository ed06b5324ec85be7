# The main menu by its exact pixels: the single player panel's far corner leads into a
# single-player game on the normal arena; at the next start the head-to-head panel's near
# corner, the one-computer half of the next screen, four challengers (two steered by the computer)
# and "Enter Arena" four times lead into a match of four worms on the large arena; Escape on the
# menu leaves the program with status 1.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"
GAME_ARGS=(/AUTOMATION)  # the unattended start's switch in its other form

pics="$SOURCE_DIR/game/resources/pictures"
group() { local ids; ids=$(printf "$pics/%s.png," "${@:2}"); echo "$1=${ids%,}"; }
GREEN=$(group green 144 143 145 142 146 147 152 151 153 150 148 149)
ORANGE=$(group orange 196 195 197 205 198 199 204 203 194 202 200 201)
BLUE=$(group blue 217 216 218 226 219 220 225 224 215 223 221 222)
RED=$(group red 229 228 230 238 231 232 237 236 227 235 233 234)

# Waits up to $4 seconds until a screenshot of arena $1 (origin from window $2, $3 = "COLS ROWS
# HEIGHT") shows every worm group named after it.
expect_worms() {
  local main=$1 size=$2 wait=$3; shift 3
  read -r cols rows height <<<"$size"
  local until; until=$(deadline "$wait") seen=""
  while before "$until"; do
    read -r ax ay < <(arena_origin "$main" "$height")
    shot "$WORK/arena.png"
    seen=$(python3 "$E2E_LIB/worms.py" "$WORK/arena.png" "$ax" "$ay" "$cols" "$rows" "$@" | tr '\n' ' ')
    [ "$(echo "$seen" | wc -w)" = "$#" ] && { echo "$seen"; return 0; }
    sleep 0.3
  done
  fail "worms seen: '${seen}', wanted $#"
}

start_game
dismiss_welcome
menu=$(wait_menu 20) || exit 1
eval "$(xdotool getwindowgeometry --shell "$menu")"
[ "$X" = $(((1280 - 350) / 2)) ] && [ "$Y" = $(((1024 - 293) / 2)) ] ||
  fail "the menu stands at $X,$Y, not centred on the screen"
pass "the main menu: 350 x 293, centred"

# The click areas' bounds belong to them: a click just outside does nothing.
click_at "$menu" 18 84
click_at "$menu" 136 250
sleep 0.5
xdotool search --onlyvisible --name '^Single Player Options$' >/dev/null && fail "a click outside the panel opened the options"
click_at "$menu" 135 250
options=$(wait_window '^Single Player Options$' 10) || exit 1
send_keys "$options" Return
ready=$(wait_window '^GET READY!$' 10) || exit 1
main=$(wait_window '^Gorlids Vrakka' 5) || exit 1
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" = 640 ] || fail "a single-player window $WIDTH wide, not 640"
wait_gone "$ready" 15
wait_title "$main" 5 '^Gorlids Vrakka .*0h 0m [0-9]+s'
worms=$(expect_worms "$main" "40 29 464" 5 "$GREEN") || exit 1
pass "the single player panel at (135, 250): a single-player game, 640 wide, the green worm"

# A fresh start for the match: the records are there now, so no welcome.
kill "$GAME_PID"; wait "$GAME_PID" 2>/dev/null; GAME_PID=""
start_game
menu=$(wait_menu 20) || exit 1
click_at "$menu" 210 84
local_choice=$(wait_window_sized 316x190 10) || exit 1
click_at "$local_choice" 184 100
setup=$(wait_window '^Multiplayer Setup$' 10) || exit 1
send_keys "$setup" 4
sleep 0.6
send_keys "$setup" Return
# Each player entry is a caption-less dialog of its own; the third and fourth worms are given to
# the computer (Tab to "Computer", Space, Tab to "Enter Arena", Space).
previous=""
for player in 1 2 3 4; do
  entry=$(wait_player_entry 10 "$menu $previous") || exit 1
  if [ "$player" -ge 3 ]; then send_keys "$entry" Tab Tab space Tab space; else send_keys "$entry" Return; fi
  wait_gone "$entry" 5
  previous=$entry
done
ready=$(wait_window '^GET READY!$' 10) || exit 1
main=$(wait_window '^Gorlids Vrakka' 5) || exit 1
eval "$(xdotool getwindowgeometry --shell "$main")"
[ "$WIDTH" = 800 ] || fail "a four-worm window $WIDTH wide, not 800"
wait_gone "$ready" 15
wait_title "$main" 5 '^Gorlids Vrakka'
worms=$(expect_worms "$main" "50 35 560" 8 "$GREEN" "$ORANGE" "$BLUE" "$RED") || exit 1
pass "the head-to-head panel at (210, 84): four worms on the large arena, 800 wide ($worms)"

kill "$GAME_PID"; wait "$GAME_PID" 2>/dev/null; GAME_PID=""
start_game
menu=$(wait_menu 20) || exit 1
send_keys "$menu" Escape
wait_exit 15
[ "$GAME_RC" = 1 ] || fail "Escape on the menu ended the game with status $GAME_RC, not 1"
pass "Escape on the menu: exit status 1"
