#!/bin/bash
# Four machines of a network match on this computer, each in a network namespace of its own,
# joined by user-space VDE switches: every machine's switch reaches the hub through a wirefilter
# that holds each packet 25 ms ± 5 ms, so that two machines see a round trip of 100 ms ± 20 ms,
# and nftables in each namespace drops 2 % of the packets that come in. The addresses
# (10.213.0.0/24) exist only inside the namespaces, which reach nothing but each other. The host
# and three clients play STEPS steps, each worm steered through the game's input path as a
# player's is: the host's (green) and Peer3's (blue) by keys, Peer2's (orange) and Peer4's (red)
# each by a virtual gamepad of its own (netplay_peer --pad: d-pad turns, and now and then a Start,
# which a match swallows). The script checks that the state hashes agree at every 20th step and
# that the pads' presses reached the match, names which machines had pads, and prints the stalls
# per minute, the input delay chosen, the bandwidth per peer both ways as the machines count it
# and as it goes over the wire (nftables counters on each machine's interface: datagrams, and
# bytes with their IP and UDP headers), the extra CPU per peer (against the same match played by
# one machine alone, steered the same way), and the latency a LAN adds (its input delay, measured
# over loopback). Needs root (ip netns), vde2 and nftables. Not part of the test suite.
#
#   tools/netplay_faults.sh BIN_DIR [STEPS=10000] [SPEED=normal] [soak]
#
# "soak": the same four machines, and two of them leave mid-match: the blue worm's player (keys)
# says goodbye at 30 % of the steps, the red worm's machine (a pad) stops answering at 60 % (it
# stays connected, silent, for 12 s); the others, the host (keys) and Peer2 (a pad), play on to
# the end, in step. With GV_FIGURES_NET_PACE=N every machine's step clock runs N times faster than
# the wall (the faults stay as they are), so that 100,000 steps take minutes rather than hours.
set -u
BIN=$(cd "${1:?the folder of netplay_peer}" && pwd)
STEPS=${2:-10000}
SPEED=${3:-normal}
SOAK=${4:-}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PORT=8135
# Names of this run's own, so that runs side by side never meet.
RUN=$(($$ % 100000))
NS=("netpeers$RUN-0" "netpeers$RUN-1" "netpeers$RUN-2" "netpeers$RUN-3")
NAMES=(Host Peer2 Peer3 Peer4)
# How each machine steers its worm: Peer2, who stays to the end, and Peer4, who falls silent in a
# soak, by pads; the host and Peer3 by keys.
STEER=("" --pad "" --pad)
export ASAN_OPTIONS=detect_leaks=0
for tool in ip vde_switch wirefilter vde_plug vde_plug2tap dpipe nft; do
  command -v "$tool" >/dev/null || { echo "netplay_faults: $tool is missing (vde2, nftables)" >&2; exit 2; }
done
WORK=$(mktemp -d "${TMPDIR:-/tmp}/gv-netplay.XXXXXX")
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  for pidfile in "$WORK"/*.pid; do [ -f "$pidfile" ] && kill "$(cat "$pidfile" 2>/dev/null)" 2>/dev/null; done
  for ns in "${NS[@]}"; do ip netns del "$ns" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT
bash "$ROOT/tools/copy_shipped_game.sh" "$ROOT" "$WORK/game" || exit 1
case "$SPEED" in easy) STEP_MS=60 ;; hard) STEP_MS=27 ;; *) STEP_MS=50 ;; esac

# ---- The LAN figure first: four machines over loopback, no faults ----
lan() {
  local port=$((20000 + RANDOM % 20000)) n
  (cd "$WORK" && exec "$BIN/netplay_peer" "$WORK/game" host "$port" 4 400 "$SPEED") >"$WORK/lan-host.out" 2>&1 &
  PIDS+=($!)
  sleep 0.5
  for n in 1 2 3; do
    (exec "$BIN/netplay_peer" "$WORK/game" client "127.0.0.1:$port" "Lan$n" 400) >"$WORK/lan-$n.out" 2>&1 &
    PIDS+=($!)
  done
  wait
  PIDS=()
  sed -n 's/.* delay \([0-9]*\) .*/\1/p' "$WORK/lan-host.out"
}
LAN_DELAY=0
[ -z "$SOAK" ] && LAN_DELAY=$(lan)

# ---- The namespaces, the switches, the faults and the counters ----
mkdir -p "$WORK/sw"
vde_switch -s "$WORK/sw/hub" -d -p "$WORK/hub.pid" || exit 1
for i in 0 1 2 3; do
  ns=${NS[$i]}
  ip netns del "$ns" 2>/dev/null
  ip netns add "$ns" || { echo "netplay_faults: cannot make network namespaces (root needed)" >&2; exit 2; }
  ip -n "$ns" link set lo up
  vde_switch -s "$WORK/sw/s$i" -d -p "$WORK/s$i.pid" || exit 1
  ip netns exec "$ns" vde_plug2tap -s "$WORK/sw/s$i" -d -P "$WORK/tap$i.pid" tap0 || exit 1
  # The plug makes its interface after it has gone into the background.
  for _ in $(seq 100); do ip -n "$ns" link show tap0 >/dev/null 2>&1 && break; sleep 0.05; done
  ip -n "$ns" addr add "10.213.0.$((i + 1))/24" dev tap0
  ip -n "$ns" link set tap0 up
  dpipe vde_plug "$WORK/sw/s$i" = wirefilter -d 25+5U = vde_plug "$WORK/sw/hub" 2>/dev/null &
  PIDS+=($!)
  # What comes in is counted on the wire, before 2 % of it is lost.
  ip netns exec "$ns" nft -f - <<'NFT' || { echo "netplay_faults: nftables refused the rules" >&2; exit 2; }
table inet netpeers {
  counter wire_in {}
  counter wire_out {}
  chain input {
    type filter hook input priority 0;
    iifname "tap0" meta l4proto udp counter name "wire_in"
    iifname "tap0" numgen random mod 100 < 2 counter drop
  }
  chain output {
    type filter hook output priority 0;
    oifname "tap0" meta l4proto udp counter name "wire_out"
  }
}
NFT
done
sleep 1
# "packets bytes" of counter $2 in namespace $1.
counter() {
  ip netns exec "$1" nft list counter inet netpeers "$2" | sed -n 's/.*packets \([0-9]*\) bytes \([0-9]*\).*/\1 \2/p'
}
wire() { local i; for i in 0 1 2 3; do echo "$i $(counter "${NS[$i]}" wire_in) $(counter "${NS[$i]}" wire_out)"; done; }

# ---- The match, and the same match on one machine alone for the CPU baseline ----
SOLO=()
if [ -z "$SOAK" ]; then
  (cd "$WORK" && exec "$BIN/netplay_peer" "$WORK/game" solo - 1 "$STEPS" "$SPEED") >"$WORK/solo.out" 2>&1 &
  SOLO+=($!)
  # The baseline of the pads' machines, in a folder of its own (both solos write hashes-Solo.txt).
  cp -r "$WORK/game" "$WORK/game-solo-pad"
  (exec "$BIN/netplay_peer" --pad "$WORK/game-solo-pad" solo - 1 "$STEPS" "$SPEED") >"$WORK/solo-pad.out" 2>&1 &
  SOLO+=($!)
  PIDS+=("${SOLO[@]}")
fi
ip netns exec "${NS[0]}" "$BIN/netplay_peer" ${STEER[0]:+"${STEER[0]}"} "$WORK/game" host "$PORT" 4 "$STEPS" "$SPEED" >"$WORK/p0.out" 2>"$WORK/p0.err" &
PEERS=($!)
sleep 1
for i in 1 2 3; do
  leave=()
  if [ -n "$SOAK" ]; then
    [ "$i" = 2 ] && leave=(leave $((STEPS * 3 / 10)))
    [ "$i" = 3 ] && leave=(silent $((STEPS * 6 / 10)))
  fi
  ip netns exec "${NS[$i]}" "$BIN/netplay_peer" ${STEER[$i]:+"${STEER[$i]}"} "$WORK/game" client "10.213.0.1:$PORT" "${NAMES[$i]}" "$STEPS" "${leave[@]}" >"$WORK/p$i.out" 2>"$WORK/p$i.err" &
  PEERS+=($!)
  sleep 0.5  # one after the other, so each gets its worm: Peer2 orange, Peer3 blue, Peer4 red
done
PIDS+=("${PEERS[@]}")
# The wire is read once the match plays and again when the host has played its steps.
sleep 6
wire >"$WORK/wire0"
t0=$(date +%s.%N)
status=0
wait "${PEERS[0]}" || status=1
wire >"$WORK/wire1"
t1=$(date +%s.%N)
for pid in "${PEERS[@]:1}"; do wait "$pid" || status=1; done
for pid in "${SOLO[@]}"; do wait "$pid"; done

cat "$WORK"/p?.out
[ -n "$SOAK" ] && grep -h ' at step ' "$WORK"/p0.err
hashed=0
for i in 1 2 3; do
  mine=$WORK/game/hashes-${NAMES[$i]}.txt
  n=$(wc -l <"$mine")
  # A machine that left is compared up to the step at which the host gave its worm to the computer:
  # its last keys may never have reached the host (it sends nothing again, not even a packet the
  # network lost), and from there the two play different games.
  gone=$(sed -n "s/^Host at step \([0-9]*\): .*${NAMES[$i]}.* the computer steers .*/\1/p" "$WORK/p0.err" | head -n 1)
  [ -n "$gone" ] && n=$(awk -v gone="$gone" '$1 < gone' "$mine" | wc -l)
  cmp -s <(head -n "$n" "$WORK/game/hashes-Host.txt") <(head -n "$n" "$mine") || {
    echo "FAIL: ${NAMES[$i]}'s state hashes differ from the host's"
    status=1
  }
  hashed=$((hashed + n))
done
# Wire figures: per second between the two reads; the host's shared among its three clients.
paste "$WORK/wire0" "$WORK/wire1" | awk -v secs="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" '
  { i = $1; inp = ($7 - $2) / secs; inb = ($8 - $3) / secs; outp = ($9 - $4) / secs; outb = ($10 - $5) / secs
    name = i == 0 ? "Host" : "Peer" (i + 1)
    printf "wire %-5s in %5.1f datagrams/s %6.0f B/s, out %5.1f datagrams/s %6.0f B/s (IP and UDP headers included)\n", name, inp, inb, outp, outb
    if (i == 0) { hin = inb; hout = outb; hinp = inp; houtp = outp }
    else if (i == 1) { cin = inb; cout = outb; cinp = inp; coutp = outp }
  }
  END {
    printf "per peer on the wire (a client, both ways): %.0f B/s up + %.0f B/s down = %.0f B/s, %.1f + %.1f datagrams/s\n", cout, cin, cout + cin, coutp, cinp
    printf "the host, per client: %.0f B/s out + %.0f B/s in\n", hout / 3, hin / 3
  }'
awk -v steps="$STEPS" -v hashed="$hashed" -v lan="$LAN_DELAY" -v stepms="$STEP_MS" -v soak="$SOAK" \
    -v solo="$( [ -z "$SOAK" ] && sed -n 's/.* cpu_s \([0-9.]*\).*/\1/p' "$WORK/solo.out" || echo 0)" \
    -v solopad="$( [ -z "$SOAK" ] && sed -n 's/.* cpu_s \([0-9.]*\).*/\1/p' "$WORK/solo-pad.out" || echo 0)" '
  / steps / { for (i = 1; i < NF; ++i) v[$i] = $(i + 1)
    name = $1; sub(":", "", name)
    sec = v["seconds"]; stalls += v["stalls"]; delay = v["delay"]; ++machines; secs += sec
    per = (name == "Host") ? v["sent_Bps"] / 3 : v["sent_Bps"]
    printf "%-6s steps %6d, sent %5.0f B/s (%s), received %5.0f B/s of messages (ENet counts), CPU %.2f s",
      name, v["steps"], v["sent_Bps"], name == "Host" ? sprintf("%.0f B/s to each peer", per) : "to the host",
      v["received_Bps"], v["cpu_s"]
    alone = v["steer"] == "pad" ? solopad : solo
    if (!soak) printf " (%+.2f %% of a core over one machine alone)", (v["cpu_s"] - alone) / sec * 100
    printf "\n"
    if (v["steer"] == "pad") pads = pads sprintf("%s%s (%d turns, %d Starts)", pads ? ", " : "", name, v["pad_presses"], v["pad_starts"])
    else keys = keys sprintf("%s%s (%d turns)", keys ? ", " : "", name, v["key_presses"]) }
  END {
    printf "steps %d, %d client hashes compared with the host'"'"'s, input delay %d steps\n", steps, hashed, delay
    printf "stalls (a due step held up 50 ms or more): %.2f per minute per machine\n", stalls / (secs / 60)
    printf "steered by gamepads: %s; by keys: %s (what reached the match through the input path)\n", pads, keys
    if (!soak) printf "LAN (loopback): input delay %d step(s), the added latency of a key: %d ms at %d ms a step\n",
      lan, lan * stepms, stepms
  }' "$WORK"/p?.out
# The pads' machines must have been steered by their pads.
pads_ok=0
for i in 0 1 2 3; do
  [ -n "${STEER[$i]}" ] || continue
  presses=$(sed -n 's/.* pad_presses \([0-9]*\).*/\1/p' "$WORK/p$i.out")
  [ "${presses:-0}" -gt 0 ] || { echo "FAIL: no pad press of ${NAMES[$i]}'s reached the match"; pads_ok=1; }
done
[ "$status" = 0 ] && echo "in step: yes" || echo "in step: NO"
[ "$status" = 0 ] && [ "$pads_ok" = 0 ] && exit 0
exit 1
