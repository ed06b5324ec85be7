# Space pauses a single-player game behind the title picture; the arena stands still until a key
# closes it, the arena takes the picture's place drawn as it stood, and play goes on. (How soon the
# arena is back is printed, not judged: the deadlines only bound a test that went wrong.)
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"

TITLE_PICTURE="$SOURCE_DIR/game/resources/pictures/171.png"

start_game
dismiss_welcome
enter_single_player
ready=$(wait_window '^GET READY!$' 20)
main=$(wait_window '^Gorlids Vrakka' 10)
read -r ax ay < <(arena_origin "$main" 464)
wait_gone "$ready" 30

# Pause once the worm crawls (right along row 14, shielded, then in its own green), before its first
# crash could end the game. Until the pause only that row changes.
pics="$SOURCE_DIR/game/resources/pictures"
heads=$(wait_cells 10 "$ax" "$ay" '$2 == 14' "$pics/144.png" "$pics/179.png")
shot "$WORK/before.ppm"
send_keys "$main" space
title=$(wait_window '^G O R L I D S   V R A K K A$' 15)
wait_picture "$title" 15 "$TITLE_PICTURE"
pass "Space shows the title picture"

# Only the game step draws on the arena (the clock tick draws nothing while the worm lives), and
# the clock goes on while paused: over a tick of it the worm would have moved many cells.
shot "$WORK/paused1.ppm"
wait_clock_tick "$main" 10
shot "$WORK/paused2.ppm"
pixels same "$WORK/paused1.ppm" "$WORK/paused2.ppm" "$ax" "$ay" 640 464 || fail "the arena changed while paused"
kill -0 "$GAME_PID" || fail "the game ended while paused"
pass "the arena stands still while paused"

eval "$(xdotool getwindowgeometry --shell "$title")"
send_keys "$title" a
closed=$(now)
wait_gone "$title" 15
pass "a key closes the pause screen"

# The arena takes the picture's place, drawn as it stood: the worm's head on its row, and off that
# row the cells as before the pause, but for the few the food may change in the meantime (an insect
# walks, a meal eaten brings a new one and a higher score). Should play have gone on by the first
# look, that is still so; an arena not drawn again where the picture stood differs in some hundred.
until=$(deadline 15)
while shot "$WORK/closed.ppm"; pixels shows "$WORK/closed.ppm" "$X" "$Y" "$TITLE_PICTURE"; do
  before "$until" || fail "the pause picture is still on screen 15 s after the closing key"
  sleep 0.05
done
after=$(awk -v a="$closed" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }')
shown=$(pixels find "$WORK/closed.ppm" "$ax" "$ay" "$pics/144.png" "$pics/179.png" | awk '$2 == 14')
[ -n "$shown" ] || fail "no worm on its row of the arena shown after the pause (before it: $heads)"
changed=$(pixels changed "$WORK/before.ppm" "$WORK/closed.ppm" "$ax" "$ay" | awk '$2 != 14')
[ "$(echo "$changed" | grep -c .)" -le 12 ] ||
  fail "the arena shown after the pause is not the one before it: cells changed off the worm's row: $(echo $changed | head -c 300)"
pass "the arena takes the pause picture's place as it stood, the worm on its row: $shown (seen $after s after the key)"

until=$(deadline 20)
while shot "$WORK/running.ppm"; pixels same "$WORK/closed.ppm" "$WORK/running.ppm" "$ax" "$ay" 640 464; do
  before "$until" || fail "the arena stood still after the pause"
  sleep 0.05
done
pass "play goes on after the pause"
