# The last match setup is remembered: a four-worm match with two computer worms chosen once is what
# the setup and the player entries open with at the next start (Return all the way gives it again);
# with remembering switched off, the setup opens with the rules' defaults (two worms).
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"
INI="$XDG_CONFIG_HOME/gorlids/gorlids.ini"

# From the main menu through the setup (the keys $1 typed first) and $2 player entries, each
# answered with the keys in the rest; prints the match window's width.
head_to_head() {
  local typed=$1 players=$2; shift 2
  local menu; menu=$(wait_menu 20) || exit 1
  click_at "$menu" 210 84
  local choice; choice=$(wait_window_sized 316x190 10) || exit 1
  click_at "$choice" 184 100
  local setup; setup=$(wait_window '^Multiplayer Setup$' 10) || exit 1
  [ -n "$typed" ] && send_keys "$setup" $typed && sleep 0.6
  send_keys "$setup" Return
  local previous="" player
  for player in $(seq "$players"); do
    local entry; entry=$(wait_player_entry 10 "$menu $previous") || exit 1
    # shellcheck disable=SC2086
    send_keys "$entry" ${1:-Return}
    shift || true
    wait_gone "$entry" 5
    previous=$entry
  done
  wait_window '^GET READY!$' 10 >/dev/null || exit 1
  local main; main=$(wait_window '^Gorlids Vrakka' 5) || exit 1
  eval "$(xdotool getwindowgeometry --shell "$main")"
  echo "$WIDTH"
}
restart() { kill "$GAME_PID"; wait "$GAME_PID" 2>/dev/null; GAME_PID=""; start_game; }

start_game
dismiss_welcome
width=$(head_to_head 4 4 Return Return "Tab Tab space Tab space" "Tab Tab space Tab space") || exit 1
[ "$width" = 800 ] || fail "the first match is $width wide, not 800"
grep -q '^Challengers=4' "$INI" && grep -q '^Computer3=1' "$INI" && grep -q '^Computer1=0' "$INI" ||
  fail "the setup was not kept: $(cat "$INI")"
pass "a four-worm setup with two computer worms is kept"

restart
width=$(head_to_head "" 4) || exit 1
[ "$width" = 800 ] || fail "the remembered match is $width wide, not 800"
grep -q '^Computer3=1' "$INI" && grep -q '^Computer4=1' "$INI" && grep -q '^Computer2=0' "$INI" ||
  fail "the player entries did not open with the last choices: $(cat "$INI")"
pass "the next start opens with four worms, the last two the computer's"

restart
sed -i 's/^RememberSetup=.*//' "$INI"
printf '[Controls]\nRememberSetup=0\n' >>"$INI"
width=$(head_to_head "" 2) || exit 1
[ "$width" = 640 ] || fail "with remembering off the match is $width wide, not 640"
pass "remembering off: the rules' two worms"
