# The main menu as a player meets it: the caption-less 350 x 293 picture of the game's process, its
# panels clicked at picture pixels, and the single player options accepted. Sourced after
# common.bash.

# Prints the id of the game's visible window of size $1 (WxH), waiting up to $2 seconds.
wait_window_sized() {
  local until; until=$(deadline "$2")
  while before "$until"; do
    for id in $(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id")"
      if [ "${WIDTH}x${HEIGHT}" = "$1" ]; then echo "$id"; return 0; fi
    done
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while waiting for a $1 window"
    sleep 0.05
  done
  fail "no $1 window within $2 s"
}

# The main menu screen's window.
wait_menu() { wait_window_sized 350x293 "${1:-20}"; }

# A left click at pixel ($2, $3) of window $1's client area.
click_at() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove --sync $((X + $2)) $((Y + $3)) click 1
}

# From the main menu into a single-player game at the skill shown (Medium): the single player
# panel, then OK in the options.
enter_single_player() {
  local menu; menu=$(wait_menu 20) || exit 1
  click_at "$menu" 19 84
  local options; options=$(wait_window '^Single Player Options$' 10) || exit 1
  send_keys "$options" Return
  wait_gone "$options" 5
}

# From the main menu into a single-player game, on until GET READY! has gone: prints the game
# window's id.
play_single_player() {
  enter_single_player
  local ready; ready=$(wait_window '^GET READY!$' 20) || exit 1
  local main; main=$(wait_window '^Gorlids Vrakka' 5) || exit 1
  wait_gone "$ready" 15
  echo "$main"
}

# Opens the menu of mnemonic $2 (g, o, h) in the game window $1, where it pops up as one more
# window of the game's, and chooses its item of mnemonic $3.
menu_item() {
  local shown; shown=$(xdotool search --onlyvisible --pid "$GAME_PID" | wc -l)
  send_keys "$1" "alt+$2"
  local until; until=$(deadline 5)
  while [ "$(xdotool search --onlyvisible --pid "$GAME_PID" | wc -l)" -le "$shown" ]; do
    before "$until" || fail "Alt+${2^^} opened no menu"
    sleep 0.05
  done
  xdotool key "$3"
}

# Prints the id of the next player entry: a caption-less window of the game's, other than the
# windows named in $2 (space-separated), that stays on screen over two looks 0.1 s apart (a window
# on its way out can still be listed once). Waits up to $1 seconds.
wait_player_entry() {
  local until; until=$(deadline "$1") candidate=""
  while before "$until"; do
    local found=""
    for id in $(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null); do
      case " $2 " in *" $id "*) continue ;; esac
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
      [ "$WIDTH" -gt 50 ] && [ "${WIDTH}x${HEIGHT}" != 316x190 ] || continue
      captionless "$id" && { found=$id; break; }
    done
    if [ -n "$found" ] && [ "$found" = "$candidate" ]; then echo "$found"; return 0; fi
    candidate=$found
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while waiting for a player entry"
    sleep 0.1
  done
  fail "no player entry within $1 s"
}

# Answers the next COUNT player entries (after the menu MENU) with Enter: each worm's name and
# steering as the entry offers them.
accept_player_entries() {
  local menu=$1 count=$2 previous="" entry player
  for player in $(seq "$count"); do
    entry=$(wait_player_entry 10 "$menu $previous") || exit 1
    send_keys "$entry" Return
    wait_gone "$entry" 5
    previous=$entry
  done
}
