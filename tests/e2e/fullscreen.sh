# Fullscreen under a window manager: F11 fills the screen with the arena drawn twice as large,
# centred on black, the main menu screen too; F11 again gives back the window as it was; the
# choice is kept in the settings.
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/menu.bash"
command -v openbox >/dev/null || { echo "skipped: no openbox"; exit 0; }
openbox >/dev/null 2>&1 &
OB=$!
on_exit "kill $OB 2>/dev/null"
sleep 1

start_game
dismiss_welcome
main=$(play_single_player) || exit 1
eval "$(xdotool getwindowgeometry --shell "$main")"
small="${WIDTH}x${HEIGHT}"
send_keys "$main" F11
until=$(deadline 5)
while before "$until"; do
  eval "$(xdotool getwindowgeometry --shell "$main")"
  [ "${WIDTH}x${HEIGHT}" = 1280x1024 ] && break
  sleep 0.1
done
[ "${WIDTH}x${HEIGHT}" = 1280x1024 ] || fail "F11 left the window at ${WIDTH}x${HEIGHT}"
sleep 0.5
shot "$WORK/full.png"
# The 640 x 464 arena at scale 2 is 1280 x 928, below the menu bar and centred in what is left:
# black above and below it, the arena's wall across the whole width.
top=$(convert "$WORK/full.png" -crop 1280x20+0+30 -format '%[fx:maxima.intensity]' info:)
awk -v v="$top" 'BEGIN { exit !(v < 0.05) }' || fail "no black band above the arena ($top)"
wall=$(convert "$WORK/full.png" -crop 1280x8+0+512 -format '%[fx:mean]' info:)
awk -v v="$wall" 'BEGIN { exit !(v > 0.02) }' || fail "no arena across the screen ($wall)"
# The menu bar reads on the black: light letters on it.
bar=$(convert "$WORK/full.png" -crop 1280x22+0+0 -format '%[fx:maxima.intensity]' info:)
awk -v v="$bar" 'BEGIN { exit !(v > 0.7) }' || fail "the menu bar's letters are dark on black ($bar)"
grep -q '^Fullscreen=1' "$XDG_CONFIG_HOME/gorlids/gorlids.ini" || fail "fullscreen not kept"
keep_shot fullscreen "$WORK/full.png"
pass "F11 fills the screen, the arena twice as large and centred on black, its menu bar readable, and is kept"

send_keys "$main" F11
until=$(deadline 5)
while before "$until"; do
  eval "$(xdotool getwindowgeometry --shell "$main")"
  [ "${WIDTH}x${HEIGHT}" = "$small" ] && break
  sleep 0.1
done
[ "${WIDTH}x${HEIGHT}" = "$small" ] || fail "F11 again left ${WIDTH}x${HEIGHT}, not $small"
grep -q '^Fullscreen=0' "$XDG_CONFIG_HOME/gorlids/gorlids.ini" || fail "window mode not kept"
pass "F11 again gives back the $small window"
