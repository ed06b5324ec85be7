#!/bin/sh
# Runs a command under Debian's openbox window manager on the display in $DISPLAY, as a player's
# desktop would: with_openbox.sh COMMAND [ARG...]. The window manager keeps its own files in a
# folder of its own (never the user's), is managing the screen before the command starts, and goes
# when the command ends; the command's exit status is the script's.
set -u
command -v openbox >/dev/null || { echo "with_openbox.sh: openbox is missing (setup.sh --tests installs it)" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "with_openbox.sh: no DISPLAY" >&2; exit 2; }
home=$(mktemp -d "${TMPDIR:-/tmp}/gv-openbox.XXXXXX")
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share \
  openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$home/openbox.log" 2>&1 &
wm=$!
# The window manager is managing once it names itself on the root window.
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  i=$((i + 1))
  if [ "$i" -gt 200 ] || ! kill -0 "$wm" 2>/dev/null; then
    echo "with_openbox.sh: openbox did not start:" >&2
    cat "$home/openbox.log" >&2
    kill "$wm" 2>/dev/null
    rm -rf "$home"
    exit 2
  fi
  sleep 0.05
done
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
rm -rf "$home"
exit "$rc"
