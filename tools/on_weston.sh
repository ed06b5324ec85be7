#!/bin/bash
# Runs a command as a Wayland client of a weston of its own (headless, pixel renderer), for the
# tests that need a Wayland desktop: on_weston.sh COMMAND [ARG...]. The command sees no X display
# and GDK_BACKEND=wayland; its exit status is the script's.
set -u
[ $# -gt 0 ] || { echo "usage: on_weston.sh COMMAND [ARG...]" >&2; exit 2; }
command -v weston >/dev/null || { echo "weston is missing (setup.sh --tests installs it)" >&2; exit 2; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/gv-weston.XXXXXX")
chmod 700 "$dir"
wpid=""
stop() {
  if [ -n "$wpid" ]; then
    kill "$wpid" 2>/dev/null
    wait "$wpid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 143' TERM INT HUP
export XDG_RUNTIME_DIR="$dir" WAYLAND_DISPLAY=gv-wayland
weston --backend=headless-backend.so --use-pixman --socket="$WAYLAND_DISPLAY" \
  --width=1280 --height=1024 --idle-time=0 >"$dir/weston.log" 2>&1 &
wpid=$!
for _ in $(seq 200); do
  [ -S "$dir/$WAYLAND_DISPLAY" ] && break
  kill -0 "$wpid" 2>/dev/null || { cat "$dir/weston.log" >&2; exit 2; }
  sleep 0.05
done
[ -S "$dir/$WAYLAND_DISPLAY" ] || { echo "weston did not start" >&2; exit 2; }
DISPLAY='' GDK_BACKEND=wayland "$@"
