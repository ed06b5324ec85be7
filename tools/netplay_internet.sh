#!/bin/bash
# Friends in two homes on this computer: an "internet" network namespace, two homes each behind a
# router namespace of its own (nftables masquerade, and Debian's miniupnpd with its nftables back
# end, UPnP and NAT-PMP on), the host (netplay_peer as host, which asks its router as the game's
# lobby does) and a second client in home A, a client in home B. The cases:
#   1. the host learns its outside address from its router; the home-B client joins by it and both
#      play STEPS steps in step; once the host has quit, the router holds no mapping;
#   2. miniupnpd stopped: the host says friends outside cannot join; the home-A client still joins;
#   3. the router's outside address is the provider's (carrier-grade 100.64/10): the same message.
# The routers' outside links need public-range addresses (miniupnpd maps nothing on a private or
# documentation address); they exist only on veth links between this script's own namespaces,
# which have no link and no route to this machine's own network: the script checks that before it
# sends anything. Needs root (ip netns), nftables, miniupnpd-nftables and miniupnpc (upnpc, to list
# the router's mappings). Not part of the test suite.
#
#   tools/netplay_internet.sh BIN_DIR [STEPS=2000] [SPEED=normal]
set -u
BIN=$(cd "${1:?the folder of netplay_peer}" && pwd)
STEPS=${2:-2000}
SPEED=${3:-normal}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PORT=8135
export ASAN_OPTIONS=detect_leaks=0
for tool in ip nft miniupnpd upnpc; do
  command -v "$tool" >/dev/null ||
    { echo "netplay_internet: $tool is missing (iproute2, nftables, miniupnpd-nftables, miniupnpc)" >&2; exit 2; }
done
[ "$(id -u)" = 0 ] || { echo "netplay_internet: needs root (network namespaces)" >&2; exit 2; }

# Names of our own, unlike any other helper's or run's.
P="gvinet$$"
NET=${P}net RA=${P}ra RB=${P}rb HA=${P}ha HA2=${P}ha2 HB=${P}hb
ALL=("$NET" "$RA" "$RB" "$HA" "$HA2" "$HB")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/gv-inet.XXXXXX")
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  for pidfile in "$WORK"/*.pid; do [ -f "$pidfile" ] && kill "$(cat "$pidfile" 2>/dev/null)" 2>/dev/null; done
  sleep 0.2
  for ns in "${ALL[@]}"; do ip netns del "$ns" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
bash "$ROOT/tools/copy_shipped_game.sh" "$ROOT" "$WORK/game" >/dev/null || exit 1
status=0
fail() { echo "FAIL: $*"; status=1; }

# ---- The namespaces and their links: veth pairs made inside them, never in this machine's own ----
for ns in "${ALL[@]}"; do
  ip netns add "$ns" || { echo "netplay_internet: cannot make network namespaces" >&2; exit 2; }
  ip -n "$ns" link set lo up
done
# "link NS_A IF_A NS_B IF_B": a veth pair straight from one of our namespaces into another.
link() { ip -n "$1" link add "$2" type veth peer name "$4" netns "$3" || exit 1; }
link "$NET" ia "$RA" wan
link "$NET" ib "$RB" wan
link "$RA" la1 "$HA" eth0
link "$RA" la2 "$HA2" eth0
link "$RB" lb1 "$HB" eth0
ip -n "$RA" link add br0 type bridge
ip -n "$RA" link set la1 master br0
ip -n "$RA" link set la2 master br0

# The internet: two public networks, one to each router (11.0.0.0/8 is public, and here it lives
# only on these veths).
ip -n "$NET" addr add 11.1.1.1/24 dev ia
ip -n "$NET" addr add 11.2.2.1/24 dev ib
ip netns exec "$NET" sysctl -qw net.ipv4.ip_forward=1
# The routers: outside on the internet, inside a home; each reaches the rest of the internet
# through it, and nothing else.
ip -n "$RA" addr add 11.1.1.2/24 dev wan
ip -n "$RA" addr add 192.168.1.1/24 dev br0
ip -n "$RB" addr add 11.2.2.2/24 dev wan
ip -n "$RB" addr add 192.168.2.1/24 dev lb1
# The homes: each machine's gateway is its router, as at home.
ip -n "$HA" addr add 192.168.1.20/24 dev eth0
ip -n "$HA2" addr add 192.168.1.30/24 dev eth0
ip -n "$HB" addr add 192.168.2.20/24 dev eth0
for pair in "$NET:ia ib" "$RA:wan la1 la2 br0" "$RB:wan lb1" "$HA:eth0" "$HA2:eth0" "$HB:eth0"; do
  ns=${pair%%:*}
  for dev in ${pair#*:}; do ip -n "$ns" link set "$dev" up; done
done
ip -n "$RA" route add 11.0.0.0/8 via 11.1.1.1 dev wan
ip -n "$RB" route add 11.0.0.0/8 via 11.2.2.1 dev wan
ip -n "$HA" route add default via 192.168.1.1 dev eth0
ip -n "$HA2" route add default via 192.168.1.1 dev eth0
ip -n "$HB" route add default via 192.168.2.1 dev eth0
for r in "$RA" "$RB"; do ip netns exec "$r" sysctl -qw net.ipv4.ip_forward=1; done

# ---- Before anything is sent: nothing here reaches this machine's own network ----
# Every namespace holds only lo, the veths made above (each with its other end in one of our
# namespaces) and router A's bridge of two of them; every route goes through those; the internet
# and the routers have no default route, and a home's only default is its own router.
isours() { local x; for x in "${ALL[@]}"; do [ "$x" = "$1" ] && return 0; done; return 1; }
check_isolated() {
  local ns=$1 allowed=$2 bad=0 name kind peerns dev
  while read -r name kind peerns; do
    case " lo $allowed " in *" $name "*) ;; *) echo "netplay_internet: $ns has interface $name" >&2; bad=1 ;; esac
    if [ "$kind" = veth ] && ! isours "$peerns"; then
      echo "netplay_internet: $ns's $name leads to namespace '${peerns:-this machine}'" >&2; bad=1
    fi
    [ "$name" = lo ] || [ "$kind" = veth ] || [ "$name" = br0 -a "$kind" = bridge ] ||
      { echo "netplay_internet: $ns's $name is a $kind" >&2; bad=1; }
  done < <(ip -d -n "$ns" -o link show | awk '{
      name = $2; sub(/:$/, "", name); sub(/@.*/, "", name); kind = "-"; peer = "";
      for (i = 1; i <= NF; i++) { if ($i == "link-netns") peer = $(i + 1);
        if ($i == "veth" || $i == "bridge") kind = $i; if ($i == "link/loopback") kind = "loopback" }
      print name, kind, peer }')
  while read -r dev; do
    case " lo $allowed " in *" $dev "*) ;; *) echo "netplay_internet: $ns routes through $dev" >&2; bad=1 ;; esac
  done < <(ip -n "$ns" route show table all | sed -n 's/.* dev \([^ ]*\).*/\1/p' | sort -u)
  return $bad
}
ok=1
check_isolated "$NET" "ia ib" || ok=0
check_isolated "$RA" "wan la1 la2 br0" || ok=0
check_isolated "$RB" "wan lb1" || ok=0
for h in "$HA" "$HA2" "$HB"; do check_isolated "$h" "eth0" || ok=0; done
for ns in "$NET" "$RA" "$RB"; do
  [ -z "$(ip -n "$ns" route show default)" ] || { echo "netplay_internet: $ns has a default route" >&2; ok=0; }
done
for h in "$HA:192.168.1.1" "$HA2:192.168.1.1" "$HB:192.168.2.1"; do
  [ "$(ip -n "${h%%:*}" route show default)" = "default via ${h#*:} dev eth0 " ] ||
    [ "$(ip -n "${h%%:*}" route show default)" = "default via ${h#*:} dev eth0" ] ||
    { echo "netplay_internet: ${h%%:*}'s default route is not its router" >&2; ok=0; }
done
[ "$ok" = 1 ] || { echo "netplay_internet: the namespaces are not closed off; nothing sent" >&2; exit 2; }
echo "isolation: ${#ALL[@]} namespaces, only lo and their own veths (and router A's bridge of two), no route out: checked"

# ---- The routers: nftables written here, miniupnpd on its nftables back end ----
router_nft() {  # NS LAN_IF
  ip netns exec "$1" nft -f - <<NFT || { echo "netplay_internet: nftables refused the router's rules" >&2; exit 2; }
table inet filter {
  chain forward {
    type filter hook forward priority 0; policy drop;
    ct state established,related accept
    iifname "$2" oifname "wan" accept
    # Machines of one home talk to each other (bridged frames come here too when the machine's
    # bridge netfilter is on).
    ip saddr 192.168.0.0/16 ip daddr 192.168.0.0/16 accept
    jump miniupnpd
  }
  chain miniupnpd {
  }
  chain prerouting {
    type nat hook prerouting priority -100; policy accept;
    jump prerouting_miniupnpd
  }
  chain postrouting {
    type nat hook postrouting priority 100; policy accept;
    jump postrouting_miniupnpd
    oifname "wan" masquerade
  }
  chain prerouting_miniupnpd {
  }
  chain postrouting_miniupnpd {
  }
}
NFT
}
router_nft "$RA" br0
router_nft "$RB" lb1
start_miniupnpd() {  # NS LAN_IF NAME
  cat >"$WORK/$3.conf" <<CONF
ext_ifname=wan
listening_ip=$2
http_port=5000
enable_natpmp=yes
enable_upnp=yes
secure_mode=yes
system_uptime=yes
uuid=3b6b0ad3-7e1c-4b6f-9a44-$(printf '%012d' $$)
upnp_table_name=filter
upnp_nat_table_name=filter
upnp_forward_chain=miniupnpd
upnp_nat_chain=prerouting_miniupnpd
upnp_nat_postrouting_chain=postrouting_miniupnpd
allow 1024-65535 192.168.0.0/16 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
CONF
  ip netns exec "$1" miniupnpd -f "$WORK/$3.conf" -d -P "$WORK/$3.pid" >>"$WORK/$3.log" 2>&1 &
  PIDS+=($!)
  sleep 0.5
}
start_miniupnpd "$RA" br0 miniupnpd-a
start_miniupnpd "$RB" lb1 miniupnpd-b

ms() { echo $(($(date +%s%N) / 1000000)); }
# Waits until FILE has a line matching PATTERN (SECONDS at most); prints it.
wait_line() {
  local file=$1 pattern=$2 until=$(($(date +%s) + $3))
  while [ "$(date +%s)" -lt "$until" ]; do
    grep -m1 -E "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.05
  done
  return 1
}
# The router's mappings as its own UPnP lists them, and its forwarding rules.
mappings() { ip netns exec "$HA" upnpc -l 2>/dev/null | grep -cE '^ *[0-9]+ UDP'; }
nat_rules() { ip netns exec "$RA" nft list chain inet filter prerouting_miniupnpd | grep -c 'dnat'; }
in_step() { cmp -s "$WORK/game/hashes-Host.txt" "$WORK/game/hashes-$1.txt"; }

# ---- 1. A friend in home B joins by the address the host's router gave ----
echo "case 1: the host asks its router; a friend in home B joins by the outside address"
t0=$(ms)
ip netns exec "$HA" timeout 300 "$BIN/netplay_peer" --ask-router "$WORK/game" host "$PORT" 2 "$STEPS" "$SPEED" >"$WORK/host1.out" 2>&1 &
HOST=$!
PIDS+=($HOST)
line=$(wait_line "$WORK/host1.out" 'router: (From outside|Friends outside)' 20)
t1=$(ms)
echo "  host: ${line#router: } (after $((t1 - t0)) ms)"
wait_line "$WORK/host1.out" 'router: In your home' 1 | sed 's/^router: /  host: /'
outside=$(echo "$line" | sed -n 's/.*From outside your home: \([0-9.]*:[0-9]*\).*/\1/p')
if [ -z "$outside" ]; then
  fail "the host learned no outside address"
  kill "$HOST" 2>/dev/null
else
  echo "  router A lists $(mappings) mapping(s), $(nat_rules) forwarding rule(s) while the match runs"
  ip netns exec "$HB" timeout 300 "$BIN/netplay_peer" "$WORK/game" client "$outside" Far "$STEPS" >"$WORK/far.out" 2>&1 &
  FAR=$!
  PIDS+=($FAR)
  wait "$FAR" || fail "the home-B client's match: $(tail -1 "$WORK/far.out")"
  wait "$HOST" || fail "the host's match: $(grep -v '^router' "$WORK/host1.out" | tail -1)"
  grep -h -E '^(Host|Far):' "$WORK/host1.out" "$WORK/far.out" | sed 's/^/  /'
  hashes=$(wc -l <"$WORK/game/hashes-Host.txt")
  if in_step Far; then echo "  in step: yes ($hashes state hashes compared, all equal)"; else fail "the hashes differ"; fi
  grep -q 'router: taken back' "$WORK/host1.out" || fail "the host did not take its mapping back"
  left=$(mappings) rules=$(nat_rules)
  echo "  after the host quit: router A lists $left mapping(s), $rules forwarding rule(s)"
  [ "$left" = 0 ] && [ "$rules" = 0 ] || fail "a mapping was left on the router"
fi

# ---- 2. No router answers: friends outside cannot join, friends at home still can ----
home_case() {  # CASE_NAME STEPS
  ip netns exec "$HA" timeout 300 "$BIN/netplay_peer" --ask-router "$WORK/game" host "$PORT" 2 "$2" "$SPEED" >"$WORK/$1.out" 2>&1 &
  HOST=$!
  PIDS+=($HOST)
  local t0 line
  t0=$(ms)
  line=$(wait_line "$WORK/$1.out" 'router: (From outside|Friends outside)' 20)
  echo "  host: ${line#router: } (after $(($(ms) - t0)) ms)"
  case "$line" in *"Friends outside this home cannot join"*) ;; *) fail "the host did not say friends outside cannot join" ;; esac
  ip netns exec "$HA2" timeout 300 "$BIN/netplay_peer" "$WORK/game" client "192.168.1.20:$PORT" Near "$2" >"$WORK/$1-near.out" 2>&1 &
  local near=$!
  PIDS+=($near)
  wait "$near" || fail "the home-A client's match: $(tail -1 "$WORK/$1-near.out")"
  wait "$HOST" || fail "the host's match: $(grep -v '^router' "$WORK/$1.out" | tail -1)"
  if in_step Near; then
    echo "  the home-A client joined at 192.168.1.20:$PORT and played $2 steps in step"
  else
    fail "the home-A client's hashes differ"
  fi
}
echo "case 2: miniupnpd stopped on router A"
kill "$(cat "$WORK/miniupnpd-a.pid")" 2>/dev/null
sleep 0.5
pgrep -F "$WORK/miniupnpd-a.pid" >/dev/null 2>&1 && fail "miniupnpd did not stop"
home_case nourouter 400

# ---- 3. The router's own outside address is the provider's: the same message ----
echo "case 3: router A's outside address is carrier-grade (100.64.1.2, behind the provider's NAT)"
ip -n "$RA" route del 11.0.0.0/8
ip -n "$RA" addr flush dev wan
ip -n "$NET" addr add 100.64.1.1/24 dev ia
ip -n "$RA" addr add 100.64.1.2/24 dev wan
ip -n "$RA" route add 11.0.0.0/8 via 100.64.1.1 dev wan
ip netns exec "$NET" nft -f - <<'NFT'
table inet provider {
  chain postrouting {
    type nat hook postrouting priority 100; policy accept;
    ip saddr 100.64.0.0/10 oifname "ib" snat ip to 11.1.1.1
  }
}
NFT
start_miniupnpd "$RA" br0 miniupnpd-a3
home_case private 400
grep -h -i -m1 -E 'reserved|private' "$WORK/miniupnpd-a3.log" | sed 's/^/  miniupnpd: /'

echo
[ "$status" = 0 ] && echo "every case: as expected" || echo "some case: NOT as expected"
exit "$status"
