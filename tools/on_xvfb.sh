#!/bin/bash
# Runs a command on an X server of its own (Xvfb on a free display, with an access cookie), for the
# tests and the figures scripts: on_xvfb.sh [--screen WxHxD] [--wm] COMMAND [ARG...]
# The screen is 1280x1024x24 unless told; --wm runs the command under a window manager (openbox, by
# with_openbox.sh), as on a player's desktop. The command's exit status is the script's.
#
# The server picks its display number itself and tells it back (-displayfd), so any number of these
# can start at the same moment, each on a display of its own: choosing the first number without a
# lock file and then starting the server on it lets two starts at once end up on one display.
#
# The server never resets: by default an X server resets when its last client leaves, and drops any
# client that connected in the meantime without an answer yet, so a program started just as the
# previous one ended (a test that quits the game and starts it again) could not open the display.
set -u
screen=1280x1024x24
wm=""
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen=$2; shift 2 ;;
    --from) shift 2 ;;  # accepted for older callers: the server chooses its own number
    --wm) wm=1; shift ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] || { echo "usage: on_xvfb.sh [--screen WxHxD] [--wm] COMMAND [ARG...]" >&2; exit 2; }
if [ -n "$wm" ]; then
  set -- "$(dirname "$0")/with_openbox.sh" "$@"
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/gv-xvfb.XXXXXX")
xpid=""
stop_server() {
  if [ -n "$xpid" ]; then
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap stop_server EXIT
trap 'exit 143' TERM INT HUP

# The access cookie first: the server reads its authority file when it starts.
auth="$dir/Xauthority"
: >"$auth"
xauth -q -f "$auth" add :0 . "$(mcookie)" 2>/dev/null
Xvfb -displayfd 3 -screen 0 "$screen" -noreset -nolisten tcp -auth "$auth" \
  3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xpid=$!
i=0
until [ -s "$dir/display" ]; do
  i=$((i + 1))
  if [ "$i" -gt 200 ] || ! kill -0 "$xpid" 2>/dev/null; then
    echo "on_xvfb.sh: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 2
  fi
  sleep 0.05
done
display=$(head -n 1 "$dir/display")
# The cookie under the display's real number, as clients look it up.
xauth -q -f "$auth" add ":$display" . "$(xauth -f "$auth" list :0 | awk '{ print $3 }')" 2>/dev/null

DISPLAY=":$display" XAUTHORITY="$auth" "$@"
