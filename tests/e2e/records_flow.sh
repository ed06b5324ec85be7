# The records as a player meets them, over four starts of the game and two of Nuke in one game
# folder: the first start welcomes the player and writes first-use records; a lost game whose score
# beats the "normal" table asks for a name and, for first place, a message, and stores both; F4 in
# the next game saves it under the user's name and ends the program at once; the following start
# offers the saved game, resumes it paused and removes it from the records; Nuke deletes the records
# and, run again, finds nothing to delete.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"

RECORDS="$GAME_DIR/sound/computer/null.wav"
WORKING_COPY="$GAME_DIR/sound/computer/null2.wav"
USER_NAME=$(id -un)
TITLE_CAPTION='^G O R L I D S   V R A K K A$'

records() { "$BIN_DIR/make_test_records" --dump "$RECORDS" || fail "the records file cannot be read"; }
# The seven lines after the first heading $1 of the plain records, joined by "|".
block() { records | awk -v h="$1" 'n > 0 && n <= 7 { printf "%s%s", $0, (n < 7 ? "|" : ""); n++ } n == 0 && $0 == h { n = 1 }'; }
# Line $1 of the plain records.
record_line() { records | sed -n "${1}p"; }
# The stored play time in seconds.
play_time() { records | awk 'NR == 4 { h = $0 } NR == 5 { m = $0 } NR == 6 { s = $0 } END { print h * 3600 + m * 60 + s }'; }
no_working_copy() { [ ! -e "$WORKING_COPY" ] || fail "a plain working copy of the records was left behind ($1)"; }

# The first visible window of the game without a caption of its own, waiting up to $1 seconds: the
# name entry and first-place message dialogs.
untitled_window() {
  local until; until=$(deadline "$1")
  while before "$until"; do
    for id in $(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null); do
      captionless "$id" && { echo "$id"; return 0; }
    done
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended while waiting for a dialog"
    sleep 0.05
  done
  fail "no caption-less dialog within $1 s"
}

# Game menu, Exit: Alt+G pops the menu up as one more window of the game's, X chooses Exit.
exit_by_menu() {
  menu_item "$1" g x
  wait_exit 15
  [ "$GAME_RC" = 1 ] || fail "Exit ended the game with status $GAME_RC, not 1"
}

start_nuke() {
  (cd "$GAME_DIR" && exec "$BIN_DIR/Nuke" >"$WORK/nuke.log" 2>&1) &
  GAME_PID=$!
}
role() { xprop -id "$1" WM_WINDOW_ROLE 2>/dev/null | sed -n 's/.*= "\(.*\)"/\1/p'; }

[ ! -e "$RECORDS" ] || fail "the game folder copy already holds records"
started=$(date +%s)

# ---- First start: no records ----
start_game
dismiss_welcome
enter_single_player
ready=$(wait_window '^GET READY!$' 20) || exit 1
[ -e "$RECORDS" ] || fail "no records file after the welcome"
no_working_copy "after the welcome"
[ "$(record_line 1)" = deaths ] || fail "the records do not begin with the statistics"
[ "$(record_line 2)" = 1 ] || fail "single-player games counted: '$(record_line 2)', not 1"
[ "$(records | tail -n 1)" = saves ] || fail "the records do not end with the saves section"
for skill in easy normal hard; do
  fresh=$(block "$skill")
  [[ "$fresh" == "Gorlids Vrakka |"*"|Created By: |"*"|3|2|1" ]] || fail "first-use $skill table: $fresh"
done
pass "the welcome writes first-use records (tables 3/2/1) and counts the game"
main=$(wait_window '^Gorlids Vrakka' 5) || exit 1
wait_gone "$ready" 15
exit_by_menu "$main"
no_working_copy "after Exit"
pass "first start ended by Game, Exit with status 1"

# ---- A lost game beats the "normal" table ----
# A worm that never turns scores 0 (or a meal's worth when the food lands in its way), and a fresh
# table's last place has 1: below zero, it qualifies.
"$BIN_DIR/make_test_records" --table "$RECORDS" normal "Old Champ" "Beat this" "Runner Up" "Third Man" -1 -2 -3 ||
  fail "could not prepare the normal table"
easy_before=$(block easy)
hard_before=$(block hard)
time_before=$(play_time)

start_game
enter_single_player
ready=$(wait_window '^GET READY!$' 20) || exit 1
xdotool search --onlyvisible --name '^Welcome to Gorlids Vrakka!$' >/dev/null && fail "welcome shown although records exist"
main=$(wait_window '^Gorlids Vrakka' 5) || exit 1
wait_gone "$ready" 15
wait_title "$main" 3 'HIGH :   Old Champ'
# Three crashes into the right wall: the game is over.
lost=$(date +%s.%N)
fatality=$(wait_window '^Fatality$' 30) || exit 1
pass "three lives lost after $(awk -v a="$lost" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }') s: Fatality"
wait_gone "$fatality" 5

entry=$(untitled_window 5) || exit 1
keep_shot name_entry
send_keys "$entry" ctrl+a BackSpace
xdotool type --delay 30 "Ada Tester"
xdotool key Return
wait_gone "$entry" 5
pass "a worthy challenger enters a name"

top=$(untitled_window 5) || exit 1
[ "$top" != "$entry" ] || fail "the name entry did not close"
keep_shot top_message
send_keys "$top" ctrl+a BackSpace
xdotool type --delay 30 "Catch me if you can"
xdotool key Return
wait_gone "$top" 5
pass "first place leaves a message"

until=$(deadline 5)
TABLE='^Ada Tester[|]Catch me if you can[|]Old Champ[|]Runner Up[|][0-9]+[|]-1[|]-2$'
while ! [[ "$(block normal)" =~ $TABLE ]]; do
  before "$until" || fail "normal table after the game: '$(block normal)'"
  sleep 0.1
done
[ "$(block easy)" = "$easy_before" ] || fail "the easy table changed: $(block easy)"
[ "$(block hard)" = "$hard_before" ] || fail "the hard table changed: $(block hard)"
[ "$(record_line 2)" = 2 ] || fail "single-player games counted: '$(record_line 2)', not 2"
no_working_copy "after the highscore entry"
table=$(block normal)
pass "score $(echo "$table" | cut -d '|' -f 5) takes first place: the others move down one, the old third drops out"

# ---- F2, then the boss key while the worm crawls ----
# The worm turns up and then left first, so that the resumed worm cannot pass for a new one, which
# would crawl right along row 14, and so that it has most of a row to go before the left wall.
send_keys "$main" F2
ready=$(wait_window '^GET READY!$' 10) || exit 1
read -r ax ay < <(arena_origin "$main" 464)
pics="$SOURCE_DIR/game/resources/pictures"
wait_gone "$ready" 15
# Each key once the player sees the worm's head go the way the key before sent it: two turns
# never land in one step. Up well along row 14 (column 21 or more; head right: 144, shielded 179),
# Left once it looks up (145, 180), the boss key once it looks left (143, 178).
wait_cells 3 "$ax" "$ay" '$2 == 14 && $1 >= 21' "$pics/144.png" "$pics/179.png" >/dev/null
send_keys "$main" Up
wait_cells 3 "$ax" "$ay" '$2 < 14' "$pics/145.png" "$pics/180.png" >/dev/null
send_keys "$main" Left
wait_cells 3 "$ax" "$ay" '$2 < 14' "$pics/143.png" "$pics/178.png" >/dev/null
send_keys "$main" F4
wait_exit 5
[ "$GAME_RC" = 1 ] || fail "the boss key ended the game with status $GAME_RC, not 1"
no_working_copy "after the boss key"
saved=$(records | awk -v u="$USER_NAME" 's && $0 == u { r = 1 } r { print } r && $0 == "END" { exit } $0 == "saves" { s = 1 }')
[ -n "$saved" ] || fail "no saved game under '$USER_NAME' after the boss key"
field() { echo "$saved" | sed -n "${1}p"; }
[ "$(field 21)" = normal ] || fail "saved skill '$(field 21)', not normal"
[ "$(field 22)" = 1 ] || fail "saved level index '$(field 22)', not 1"
[[ "$(field 24)" =~ ^[123]$ ]] || fail "saved lives '$(field 24)', not 1..3"
[ "$(field 25)" = left ] || fail "saved heading '$(field 25)', not left"
length=$(field 26)
head_col=$(( $(field 27) / 16 ))
head_row=$(( $(field 28) / 16 ))
[ "$head_row" -lt 14 ] || fail "saved head at row $head_row, not above row 14"
[ "$(echo "$saved" | wc -l)" = $((26 + 3 * (length - 1) + 5)) ] || fail "saved record of length $length has $(echo "$saved" | wc -l) lines"
[ "$(block normal)" = "$table" ] || fail "the boss key changed the table"
[ "$(play_time)" -gt "$time_before" ] || fail "the boss key added no play time ($(play_time) s stored, $time_before s before)"
time_before=$(play_time)
pass "F4 ends the game at once (status 1) and saves it under '$USER_NAME': head at $head_col $head_row, lives $(field 24), length $length"

# ---- The next start resumes the saved game, paused ----
start_game
box=$(wait_window "^$USER_NAME\$" 20) || exit 1
keep_shot saved_game_box
send_keys "$box" Return
wait_gone "$box" 5
# The main window, out of sight behind the main menu until now, comes back at the arena's size
# (found by its size: the clock's banner changes its title).
main=$(wait_window_sized 640x489 5) || exit 1
pass "\"You have a saved game\" offered under the caption '$USER_NAME'"

# A resume skips the countdown: the first step pauses behind the title picture.
until=$(deadline 20)
title=""
while [ -z "$title" ]; do
  before "$until" || fail "no pause screen after the resume"
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the resume"
  xdotool search --onlyvisible --name '^GET READY!$' >/dev/null && fail "a resumed game ran the countdown"
  title=$(xdotool search --onlyvisible --name "$TITLE_CAPTION" 2>/dev/null | head -n 1)
  sleep 0.05
done
read -r ax ay < <(arena_origin "$main" 464)
keep_shot resumed
records | awk -v u="$USER_NAME" 's && $0 == u { f = 1 } $0 == "saves" { s = 1 } END { exit f }' ||
  fail "the saved game is still in the records after the resume"
[ "$(records | tail -n 1)" = saves ] || fail "the records do not end with the saves section after the resume"
[ "$(block normal)" = "$table" ] || fail "the resume changed the table"
[ "$(record_line 2)" = 2 ] || fail "a resume was counted as a new game: '$(record_line 2)'"
no_working_copy "after the resume"
pass "the game resumes paused and its record is gone"
wait_title "$main" 6 'HIGH :   Ada Tester'
pass "the title shows the new best challenger"

clock() { xdotool getwindowname "$main" | grep -Eo '[0-9]+h [0-9]+m [0-9]+s'; }
shown=$(clock)
send_keys "$title" a
wait_gone "$title" 3
# Play goes on 1.2 s later from where it stood: the worm's left-looking head comes along its row
# (the first step, before the pause, already took one cell).
until=$(deadline 5)
while :; do
  before "$until" || fail "no left-looking head on row $head_row left of column $((head_col - 1)) (last seen: ${heads:-nothing})"
  import -window root -crop "640x464+$ax+$ay" +repage -depth 8 "$WORK/running.ppm"
  heads=$(pixels find "$WORK/running.ppm" 0 0 "$pics/143.png" "$pics/178.png")
  echo "$heads" | awk -v r="$head_row" -v c="$head_col" '$2 == r && $1 < c - 1 { f = 1 } END { exit !f }' && break
done
# The 1.2 s wait holds the clock too; it ticks again a second after play went on.
until=$(deadline 3)
while [ "$(clock)" = "$shown" ]; do
  before "$until" || fail "the clock still stands at '$shown'"
  sleep 0.05
done
pass "the worm goes on from where it stood (head at $(echo "$heads" | head -n 1)); the clock went from '$shown' to '$(clock)'"

exit_by_menu "$main"
no_working_copy "after Exit"
[ "$(play_time)" -gt "$time_before" ] || fail "Exit added no play time ($(play_time) s stored, $time_before s before)"
pass "the resumed game ended by Game, Exit with status 1, its play time stored"

# ---- Nuke, twice ----
start_nuke
dlg=$(wait_window '^Gorlids Nuke$' 10) || exit 1
send_keys "$dlg" Return
done_box=$(wait_window '^Nuke$' 10) || exit 1
[ "$(role "$done_box")" = nuke-done ] || fail "after nuking a box other than \"It is done!\" shows"
[ ! -e "$RECORDS" ] || fail "the records file is still there after nuking"
send_keys "$done_box" Return
wait_exit 10
[ "$GAME_RC" = 0 ] || fail "Nuke ended with status $GAME_RC after \"It is done!\""
pass "Nuke 'em ALL deletes the records and says it is done"

start_nuke
dlg=$(wait_window '^Gorlids Nuke$' 10) || exit 1
send_keys "$dlg" Return
error_box=$(wait_window '^Nuke$' 10) || exit 1
[ "$(role "$error_box")" = nuke-not-found ] || fail "a second nuke shows no error for the missing records"
send_keys "$error_box" Return
wait_exit 10
[ "$GAME_RC" = 1 ] || fail "the second nuke ended with status $GAME_RC, not 1"
pass "a second nuke finds nothing to delete and ends with status 1"

echo "records flow: $(( $(date +%s) - started )) s"
