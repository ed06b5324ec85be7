#!/bin/bash
# Four machines of a network match on this computer, each in a network namespace of its own,
# joined by user-space VDE switches: every machine's switch reaches the hub through a wirefilter
# that holds each packet 25 ms ± 5 ms, so that two machines see a round trip of 100 ms ± 20 ms,
# and nftables in each namespace drops 2 % of the packets that come in. The addresses
# (10.213.0.0/24) exist only inside the namespaces. The host and three clients play STEPS steps;
# the script checks that their state hashes agree at every 20th step and prints the stalls per
# minute, the input delay chosen, the bandwidth per peer and the extra CPU per peer (against the
# same match played by one machine alone), and the latency a LAN adds (its input delay, measured
# over loopback). Needs root (ip netns), vde2 and nftables. Not part of the test suite.
#
#   tools/netplay_faults.sh BIN_DIR [STEPS=10000] [SPEED=normal]
set -u
BIN=$(cd "${1:?the folder of netplay_peer}" && pwd)
STEPS=${2:-10000}
SPEED=${3:-normal}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PORT=8135
NS=(gvnp0 gvnp1 gvnp2 gvnp3)
NAMES=(Host Peer2 Peer3 Peer4)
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
LAN_DELAY=$(lan)
case "$SPEED" in easy) STEP_MS=60 ;; hard) STEP_MS=27 ;; *) STEP_MS=50 ;; esac

# ---- The namespaces, the switches and the faults ----
mkdir -p "$WORK/sw"
vde_switch -s "$WORK/sw/hub" -d -p "$WORK/hub.pid" || exit 1
for i in 0 1 2 3; do
  ns=${NS[$i]}
  ip netns del "$ns" 2>/dev/null
  ip netns add "$ns" || { echo "netplay_faults: cannot make network namespaces (root needed)" >&2; exit 2; }
  ip -n "$ns" link set lo up
  vde_switch -s "$WORK/sw/s$i" -d -p "$WORK/s$i.pid" || exit 1
  ip netns exec "$ns" vde_plug2tap -s "$WORK/sw/s$i" -d -P "$WORK/tap$i.pid" tap0 || exit 1
  ip -n "$ns" addr add "10.213.0.$((i + 1))/24" dev tap0
  ip -n "$ns" link set tap0 up
  dpipe vde_plug "$WORK/sw/s$i" = wirefilter -d 25+5U = vde_plug "$WORK/sw/hub" 2>/dev/null &
  PIDS+=($!)
  ip netns exec "$ns" nft -f - <<'NFT' || { echo "netplay_faults: nftables refused the loss rule" >&2; exit 2; }
table inet gvloss {
  chain input {
    type filter hook input priority 0;
    iifname "tap0" numgen random mod 100 < 2 counter drop
  }
}
NFT
done
sleep 1

# ---- The match, and the same match on one machine alone for the CPU baseline ----
(cd "$WORK" && exec "$BIN/netplay_peer" "$WORK/game" solo - 1 "$STEPS" "$SPEED") >"$WORK/solo.out" 2>&1 &
SOLO=$!
PIDS+=($SOLO)
ip netns exec "${NS[0]}" "$BIN/netplay_peer" "$WORK/game" host "$PORT" 4 "$STEPS" "$SPEED" >"$WORK/p0.out" 2>&1 &
PEERS=($!)
sleep 1
for i in 1 2 3; do
  ip netns exec "${NS[$i]}" "$BIN/netplay_peer" "$WORK/game" client "10.213.0.1:$PORT" "${NAMES[$i]}" "$STEPS" >"$WORK/p$i.out" 2>&1 &
  PEERS+=($!)
done
PIDS+=("${PEERS[@]}")
status=0
for pid in "${PEERS[@]}"; do wait "$pid" || status=1; done
wait "$SOLO"

cat "$WORK"/p?.out
for i in 0 1 2 3; do
  cmp -s "$WORK/game/hashes-Host.txt" "$WORK/game/hashes-${NAMES[$i]}.txt" || {
    echo "FAIL: ${NAMES[$i]}'s state hashes differ from the host's"
    status=1
  }
done
hashed=$(wc -l <"$WORK/game/hashes-Host.txt")
awk -v steps="$STEPS" -v hashed="$hashed" -v lan="$LAN_DELAY" -v stepms="$STEP_MS" \
    -v solo="$(sed -n 's/.* cpu_s \([0-9.]*\).*/\1/p' "$WORK/solo.out")" '
  { for (i = 1; i < NF; ++i) v[$i] = $(i + 1)
    name = $1; sub(":", "", name)
    sec = v["seconds"]; stalls += v["stalls"]; delay = v["delay"]
    per = (name == "Host") ? v["sent_Bps"] / 3 : v["sent_Bps"]
    printf "%-6s sent %5.0f B/s (%s), received %5.0f B/s, CPU %.2f s (%+.2f %% of a core over one machine alone)\n",
      name, v["sent_Bps"], name == "Host" ? sprintf("%.0f B/s to each peer", per) : "to the host",
      v["received_Bps"], v["cpu_s"], (v["cpu_s"] - solo) / sec * 100 }
  END {
    printf "steps %d on every machine, %d hashes compared, input delay %d steps\n", steps, hashed, delay
    printf "stalls (a due step held up 50 ms or more): %.2f per minute per machine\n", stalls / 4 / (sec / 60)
    printf "LAN (loopback): input delay %d step(s), the added latency of a key: %d ms at %d ms a step\n",
      lan, lan * stepms, stepms
  }' "$WORK"/p?.out
[ "$status" = 0 ] && echo "in step: yes" || echo "in step: NO"
exit "$status"
