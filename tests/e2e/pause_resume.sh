# Space pauses a single-player game behind the title picture; the arena stands still until a key
# closes it, and play goes on 1.2 seconds later.
source "$(dirname "$0")/lib/common.bash"

start_game
dismiss_welcome
ready=$(wait_window '^GET READY!$' 20)
main=$(wait_window '^Gorlids Vrakka' 5)
read -r ax ay < <(arena_origin "$main" 464)
wait_gone "$ready" 15

# Pause before the worm's first crash could end the game.
send_keys "$main" space
title=$(wait_window '^G O R L I D S   V R A K K A$' 5)
pass "Space shows the title picture"

# Only the game step draws on the arena (the clock tick draws nothing while the worm lives).
sleep 0.3
shot "$WORK/paused1.png"
sleep 0.8
shot "$WORK/paused2.png"
pixels same "$WORK/paused1.png" "$WORK/paused2.png" "$ax" "$ay" 640 464 || fail "the arena changed while paused"
kill -0 "$GAME_PID" || fail "the game ended while paused"
pass "the arena stands still while paused"

send_keys "$title" a
wait_gone "$title" 3
pass "a key closes the pause screen"

sleep 1.5
shot "$WORK/running1.png"
sleep 0.3
shot "$WORK/running2.png"
if pixels same "$WORK/running1.png" "$WORK/running2.png" "$ax" "$ay" 640 464; then
  fail "the arena stood still after the pause"
fi
pass "play goes on after the pause"
