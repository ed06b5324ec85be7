# Space pauses a single-player game behind the title picture; the arena stands still until a key
# closes it, the picture is gone at once, and play goes on 1.2 seconds later.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"

TITLE_PICTURE="$SOURCE_DIR/game/resources/pictures/171.png"

start_game
dismiss_welcome
enter_single_player
ready=$(wait_window '^GET READY!$' 20)
main=$(wait_window '^Gorlids Vrakka' 5)
read -r ax ay < <(arena_origin "$main" 464)
wait_gone "$ready" 15

# Pause once the worm crawls (right along row 14, shielded, then in its own green), before its first
# crash could end the game.
pics="$SOURCE_DIR/game/resources/pictures"
heads=$(wait_cells 5 "$ax" "$ay" '$2 == 14' "$pics/144.png" "$pics/179.png")
send_keys "$main" space
title=$(wait_window '^G O R L I D S   V R A K K A$' 5)
wait_picture "$title" 3 "$TITLE_PICTURE"
pass "Space shows the title picture"

# Only the game step draws on the arena (the clock tick draws nothing while the worm lives), and
# the clock goes on while paused: over a tick of it the worm would have moved many cells.
shot "$WORK/paused1.ppm"
wait_clock_tick "$main" 3
shot "$WORK/paused2.ppm"
pixels same "$WORK/paused1.ppm" "$WORK/paused2.ppm" "$ax" "$ay" 640 464 || fail "the arena changed while paused"
kill -0 "$GAME_PID" || fail "the game ended while paused"
pass "the arena stands still while paused"

eval "$(xdotool getwindowgeometry --shell "$title")"
send_keys "$title" a
closed=$(now)
wait_gone "$title" 3
pass "a key closes the pause screen"

# The player sees the arena again at once, well before play goes on 1.2 s after the key.
until=$(awk -v a="$closed" 'BEGIN { printf "%.3f", a + 0.8 }')
while :; do
  taken=$(now)
  shot "$WORK/closed.ppm"
  pixels shows "$WORK/closed.ppm" "$X" "$Y" "$TITLE_PICTURE" || break
  before "$until" || break
  sleep 0.05
done
after=$(awk -v a="$closed" -v b="$taken" 'BEGIN { printf "%.2f", b - a }')
awk -v t="$taken" -v u="$until" 'BEGIN { exit !(t < u) }' ||
  fail "the pause picture is still on screen $after s after the closing key"
import -window root -crop "640x464+$ax+$ay" +repage -depth 8 "$WORK/closed-arena.ppm"
shown=$(pixels find "$WORK/closed-arena.ppm" 0 0 "$pics/144.png" "$pics/179.png")
[ -n "$shown" ] || fail "no worm on the arena shown after the pause (before it: $heads)"
pass "the pause picture is gone at once (the arena seen $after s after the key), the worm where it stood: $shown"

until=$(deadline 5)
while shot "$WORK/running.ppm"; pixels same "$WORK/closed.ppm" "$WORK/running.ppm" "$ax" "$ay" 640 464; do
  before "$until" || fail "the arena stood still after the pause"
  sleep 0.05
done
pass "play goes on after the pause"
