#!/bin/bash
# Every quoted include of a C++ file under game/, platform/, editor/ and nuke/ must follow the table
# of allowed folder-to-folder includes: a file may include its own folder and the folders its row
# names. A folder with sources and no row fails too, so a new folder gets its place in the picture.
#   check_includes.sh SOURCE_DIR [TABLE]       (TABLE defaults to tests/checks/include_table.txt)
#   check_includes.sh --edges SOURCE_DIR       prints every folder-to-folder edge found, with counts
set -u
here=$(cd "$(dirname "$0")" && pwd)
edges_only=0
if [ "${1:-}" = --edges ]; then edges_only=1; shift; fi
src=${1:?source folder}
table=$(realpath -m "${2:-$src/tests/checks/include_table.txt}")
cd "$src" || exit 1

# "FILE FROM TO HEADER" for every quoted include that names a folder (a bare name is its own folder).
edges=$(find game platform editor nuke -name '*.h' -o -name '*.cpp' | sort |
  xargs grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  sed -E 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1:\2 \3/' |
  awk '{ file = $1; sub(/:[0-9]+$/, "", file); from = file; sub(/\/[^\/]*$/, "", from);
         to = $2; if (to ~ /\//) sub(/\/[^\/]*$/, "", to); else to = from;
         print $1, from, to, $2 }')
if [ $edges_only = 1 ]; then
  echo "$edges" | awk '$2 != $3 { print $2 " -> " $3 }' | sort | uniq -c
  exit 0
fi
[ -f "$table" ] || { echo "no include table at $table" >&2; exit 1; }
# shellcheck source=table.bash
. "$here/table.bash"
arrows=$(mktemp)
trap 'rm -f "$arrows"' EXIT
table_arrows "$table" >"$arrows"
[ -n "$edges" ] || { echo "no includes found under $src" >&2; exit 1; }

# Every edge against the table's arrows (tests/checks/table.bash reads the table).
bad=$(echo "$edges" | awk -v arrows="$arrows" '
  BEGIN { while ((getline line < arrows) > 0) { n = split(line, a, " "); row[a[1]] = 1;
                                                if (n > 1) ok[a[1], a[2]] = 1 } }
  !($2 in row) { if (!($2 in told)) print "folder " $2 " has no row in the table"; told[$2] = 1; next }
  $2 != $3 && !(($2, $3) in ok) { print $1 ": " $2 " may not include " $4 }')

# The desktop's libraries by their headers: a folder includes GTK, GLib, SDL, curl, ENet or Xlib only
# when its row names it (<gtk>, <glib>, <sdl>, <curl>, <enet>, <x11>), the home router's
# (miniupnpc, libnatpmp) when it names <upnp>; the rules name none.
outside=$(find game platform editor nuke -name '*.h' -o -name '*.cpp' | sort |
  xargs grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' |
  sed -E 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]+)>.*/\1:\2 \3/' |
  awk '{ file = $1; sub(/:[0-9]+$/, "", file); from = file; sub(/\/[^\/]*$/, "", from); h = $2;
         if (h ~ /^(gtkmm|gtk\/|gdk\/|gdkmm|cairo|pango|sigc\+\+|atk)/) lib = "<gtk>";
         else if (h ~ /^(glib|gio\/|giomm|gobject)/) lib = "<glib>";
         else if (h ~ /^SDL/) lib = "<sdl>";
         else if (h ~ /^curl\//) lib = "<curl>";
         else if (h ~ /^enet\//) lib = "<enet>";
         else if (h ~ /^X11\//) lib = "<x11>";
         else if (h ~ /^(miniupnpc\/|natpmp)/) lib = "<upnp>";
         else next;
         print $1, from, lib, h }')
bad=$bad$(echo "$outside" | awk -v arrows="$arrows" '
  BEGIN { while ((getline line < arrows) > 0) { n = split(line, a, " "); row[a[1]] = 1;
                                                if (n > 1) ok[a[1], a[2]] = 1 } }
  NF == 4 && !(($2, $3) in ok) { print $1 ": " $2 " may not include <" $4 "> (" $3 ")" }')
if [ -n "$bad" ]; then
  echo "$bad" >&2
  exit 1
fi
echo "includes follow $table: $(echo "$edges" | wc -l) includes, $(echo "$edges" | awk '$2 != $3' | wc -l) across folders, $(echo "$outside" | grep -c .) of the desktop's libraries"
