#!/bin/bash
# Nuke end to end, under Xvfb: "Nuke 'em ALL" deletes the records file and says it is done; a second
# run finds nothing to nuke, says so and ends with status 1; "No!" leaves the records alone; a
# named pipe at the records, or another game holding their lock, is told and left.
# Usage: bash nuke.sh BIN_DIR SOURCE_DIR
set -u
BIN_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game/sound/computer" "$work/game/levels"

cat > "$work/inside.sh" <<'EOF'
#!/bin/bash
set -u
BIN_DIR=$1
cd "$2/game"
records=sound/computer/null.wav
fail() { echo "FAIL: $*"; exit 1; }

# The first window whose title is exactly $1 and that is mapped; waits up to 10 s.
window() {
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
role() { xprop -id "$1" WM_WINDOW_ROLE 2>/dev/null | sed -n 's/.*= "\(.*\)"/\1/p'; }
# Clicks a button of the dialog at its centre (the layout's pixels: 1.5 per unit across, 1.625 down).
# The pointer goes to the dialog's corner first: a move to where it already is (the button of the
# last run's dialog, at the same place) would have --sync wait for a move that never comes.
click() { xdotool mousemove --sync --window "$1" 1 1 mousemove --sync --window "$1" "$2" "$3" click 1; }
nuke_button() { click "$1" 196 106; }
no_button() { click "$1" 196 133; }
# Waits (up to 10 s) for Nuke to end; its exit status is the function's.
ended() {
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$1" 2>/dev/null && { kill "$1"; echo "Nuke did not end"; }
  wait "$1"
}

# ---- "No!" changes nothing ----
printf 'some\r\nscrambled\xfe\r\nrecords' > "$records"
cp "$records" "$records.before"
"$BIN_DIR/Nuke" & pid=$!
dlg=$(window "Gorlids Nuke") || fail "the dialog did not show"
no_button "$dlg"
ended $pid; st=$?
[ "$st" = 0 ] || fail "No! did not end Nuke normally ($st)"
cmp -s "$records" "$records.before" || fail "No! changed the records file"
rm "$records.before"

# ---- Nuke 'em ALL ----
"$BIN_DIR/Nuke" & pid=$!
dlg=$(window "Gorlids Nuke") || fail "the dialog did not show again"
nuke_button "$dlg"
box=$(window "Nuke") || fail "no message after nuking"
[ "$(role "$box")" = nuke-done ] || fail "the message after nuking is not \"It is done!\""
[ -e "$records" ] && fail "the records file is still there"
[ -n "$(xdotool search --onlyvisible --name '^Gorlids Nuke$' 2>/dev/null)" ] && fail "the dialog did not vanish"
xdotool windowfocus --sync "$box" key Return
ended $pid; st=$?
[ "$st" = 0 ] || fail "Nuke did not end normally after \"It is done!\" ($st)"

# ---- Nothing left to nuke ----
"$BIN_DIR/Nuke" & pid=$!
dlg=$(window "Gorlids Nuke") || fail "the dialog did not show the third time"
start=$(date +%s%N)
nuke_button "$dlg"
box=$(window "Nuke") || fail "no error message"
waited=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$(role "$box")" = nuke-not-found ] || fail "the error message is not the one for missing records"
[ "$waited" -ge 700 ] || fail "the error came after $waited ms, before the 750 ms pause was over"
xdotool windowfocus --sync "$box" key Return
ended $pid; st=$?
[ "$st" = 1 ] || fail "Nuke did not end with status 1 after the error ($st)"
[ -z "$(ls sound/computer)" ] || fail "Nuke left files behind: $(ls sound/computer)"

# ---- Something there that cannot be read: said so, and left as it is ----
mkfifo "$records"
"$BIN_DIR/Nuke" & pid=$!
dlg=$(window "Gorlids Nuke") || fail "the dialog did not show for a named pipe at the records"
nuke_button "$dlg"
box=$(window "Nuke") || fail "no message for a named pipe at the records"
[ "$(role "$box")" = nuke-unreadable ] ||
  fail "a named pipe at the records gave $(role "$box"), not the message for records that cannot be read"
xdotool windowfocus --sync "$box" key Return
ended $pid; st=$?
[ "$st" = 1 ] || fail "Nuke did not end with status 1 for a named pipe at the records ($st)"
[ -p "$records" ] || fail "Nuke removed the named pipe at the records"
rm "$records"

# ---- Another game holding the records: said so after a short wait, nothing deleted ----
printf 'scrambled' > "$records"
lock=sound/computer/null.lock
python3 -c 'import fcntl, sys, time
f = open(sys.argv[1], "a"); fcntl.flock(f, fcntl.LOCK_EX); print("held", flush=True); time.sleep(60)' \
  "$lock" > "$2/held" & holder=$!
for _ in $(seq 100); do [ -s "$2/held" ] && break; sleep 0.05; done
[ -s "$2/held" ] || fail "the second process did not take the lock"
"$BIN_DIR/Nuke" & pid=$!
dlg=$(window "Gorlids Nuke") || fail "the dialog did not show while another game held the records"
start=$(date +%s%N)
nuke_button "$dlg"
box=$(window "Nuke") || fail "no message while another game held the records"
waited=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$(role "$box")" = nuke-busy ] ||
  fail "with the records held by another game the message is $(role "$box"), not the busy one"
[ "$waited" -ge 2500 ] || fail "Nuke gave up after $waited ms, without waiting for the other game"
xdotool windowfocus --sync "$box" key Return
ended $pid; st=$?
kill "$holder"; wait "$holder" 2>/dev/null
[ "$st" = 1 ] || fail "Nuke did not end with status 1 while another game held the records ($st)"
[ "$(cat "$records")" = scrambled ] || fail "Nuke changed the records another game held"
rm -f "$records" "$lock"

# ---- Started outside any game folder, for a player who never played ----
# Nothing to nuke, and the player's own game folder is not made for it.
home="$2/home" elsewhere="$2/elsewhere"
mkdir -p "$home" "$elsewhere"
nuke_elsewhere() { HOME="$home" env -u XDG_DATA_HOME -C "$elsewhere" "$BIN_DIR/Nuke"; }
nuke_elsewhere & pid=$!
dlg=$(window "Gorlids Nuke") || fail "the dialog did not show outside a game folder"
[ -e "$home/.local/share/gorlids" ] && fail "Nuke made the player's game folder at its start"
nuke_button "$dlg"
box=$(window "Nuke") || fail "no error message outside a game folder"
[ "$(role "$box")" = nuke-not-found ] || fail "outside a game folder the message is not the one for missing records"
xdotool windowfocus --sync "$box" key Return
ended $pid; st=$?
[ "$st" = 1 ] || fail "Nuke did not end with status 1 outside a game folder ($st)"
[ -e "$home/.local/share/gorlids" ] && fail "Nuke left the player's game folder behind"
[ -z "$(ls -A "$elsewhere")" ] || fail "Nuke wrote where it was started: $(ls -A "$elsewhere")"

# The player's own folder, when it is there, is where the records are nuked.
player="$home/.local/share/gorlids"
mkdir -p "$player/levels" "$player/sound/computer"
printf 'scrambled' > "$player/sound/computer/null.wav"
nuke_elsewhere & pid=$!
dlg=$(window "Gorlids Nuke") || fail "the dialog did not show for the player's folder"
nuke_button "$dlg"
box=$(window "Nuke") || fail "no message after nuking the player's records"
[ "$(role "$box")" = nuke-done ] || fail "the player's records were not nuked"
[ -e "$player/sound/computer/null.wav" ] && fail "the player's records are still there"
xdotool windowfocus --sync "$box" key Return
ended $pid
echo "nuke e2e: ok"
EOF

"$SOURCE_DIR/tools/on_xvfb.sh" --screen 1024x768x24 bash "$work/inside.sh" "$BIN_DIR" "$work"
