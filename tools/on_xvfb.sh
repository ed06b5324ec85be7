#!/bin/sh
# Runs a command on an X server of its own (Xvfb on the first free display, with an access cookie),
# for the tests and the figures scripts: on_xvfb.sh [--screen WxHxD] [--from N] [--wm] COMMAND [ARG...]
# The screen is 1280x1024x24 unless told; --from N is the first display number tried (99); --wm
# runs the command under a window manager (openbox, by with_openbox.sh), as on a player's desktop.
#
# The server never resets: by default an X server resets when its last client leaves, and drops any
# client that connected in the meantime without an answer yet, so a program started just as the
# previous one ended (a test that quits the game and starts it again) could not open the display.
set -e
screen=1280x1024x24
from=99
wm=""
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen=$2; shift 2 ;;
    --from) from=$2; shift 2 ;;
    --wm) wm=1; shift ;;
    *) break ;;
  esac
done
if [ -n "$wm" ]; then
  set -- "$(dirname "$0")/with_openbox.sh" "$@"
fi
exec xvfb-run -a -n "$from" -s "-screen 0 $screen -noreset" "$@"
