# The worm markings, on: in a four-worm match every worm's body shows its pattern (stripes green,
# dots orange, rings blue, red plain), and a screenshot of the arena seen through simulated
# deuteranopia and protanopia still tells the four worms apart. The same match without the
# markings, through the same eyes, does not: the check is one that the plain colours fail.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"
GAME_ARGS=(-Automation)
PICTURES="$SOURCE_DIR/game/resources/pictures"
INI="$XDG_CONFIG_HOME/gorlids/gorlids.ini"

# Four computer worms, so that they crawl on long enough for a look.
remembered='[LastMatch]\nChallengers=4\nLives=9\nRounds=1\nArena=large\nComputer1=1\nComputer2=1\nComputer3=1\nComputer4=1\n'

# Into the match, then prints the arena's screenshot's path once all four worms show a body cell
# of pictures under id + $1 (0 or 1000), waiting up to 20 s.
match_shot() {
  local offset=$1
  local menu; menu=$(wait_menu 20) || exit 1
  click_at "$menu" 210 84
  local choice; choice=$(wait_window_sized 316x190 10) || exit 1
  click_at "$choice" 184 100
  local setup; setup=$(wait_window '^Multiplayer Setup$' 10) || exit 1
  send_keys "$setup" Return
  accept_player_entries "$menu" 4
  local ready; ready=$(wait_window '^GET READY!$' 10) || exit 1
  local main; main=$(wait_window '^Gorlids Vrakka' 5) || exit 1
  wait_gone "$ready" 15
  local until; until=$(deadline 20)
  while before "$until"; do
    read -r ax ay < <(arena_origin "$main" 560)
    shot "$WORK/arena-$offset.png"
    "$PYTHON" "$E2E_LIB/colour_blind.py" "$WORK/arena-$offset.png" "$ax" "$ay" 50 35 "$PICTURES" \
      "$offset" >"$WORK/apart-$offset.txt"
    grep -q "^no body cell" "$WORK/apart-$offset.txt" || { echo "$main"; return 0; }
    sleep 0.2
  done
  fail "$(cat "$WORK/apart-$offset.txt")"
}

printf "$remembered[Display]\nWormMarkings=1\n" >>"$INI"
start_game
dismiss_welcome
main=$(match_shot 1000) || exit 1
keep_shot marked "$WORK/arena-1000.png"
grep -q "TOO ALIKE" "$WORK/apart-1000.txt" &&
  fail "with the markings two worms look alike: $(cat "$WORK/apart-1000.txt")"
pass "markings on: the four worms apart through deuteranopia and protanopia"
kill "$GAME_PID"; wait "$GAME_PID" 2>/dev/null; GAME_PID=""

sed -i 's/^WormMarkings=1$/WormMarkings=0/' "$INI"
start_game
main=$(match_shot 0) || exit 1
grep -q "TOO ALIKE" "$WORK/apart-0.txt" ||
  fail "the plain worms pass the check too, which then proves nothing: $(cat "$WORK/apart-0.txt")"
pass "markings off: the plain worms look alike through the same eyes ($(grep -c 'TOO ALIKE' "$WORK/apart-0.txt") pairs)"
