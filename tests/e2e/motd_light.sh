# The message of the day as a player's start shows it (nothing listening: "INTERNET NOT FOUND!")
# draws its check box itself: the theme's tick would load the SVG picture library and libxml2
# into the game for the rest of its run.
source "$(dirname "$0")/lib/common.bash"
GAME_ARGS=()

start_game
motd=$(wait_window '^Gorlids Message of the Day$' 20)
sleep 0.5
loaded=$(grep -Eo '/[^ ]*(librsvg|libxml2)[^ /]*\.so[^ ]*' "/proc/$GAME_PID/maps" | sort -u)
[ -z "$loaded" ] || fail "the message of the day loaded: $loaded"
pass "the message of the day leaves the SVG library and libxml2 out ($(grep VmRSS "/proc/$GAME_PID/status" | tr -s " \t" " "))"
send_keys "$motd" Return
wait_gone "$motd" 5
dismiss_welcome
