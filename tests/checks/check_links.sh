#!/bin/bash
# Every call from one folder's library into another's must follow the table of allowed folders: a
# symbol that a library uses and does not define itself may come from its own folder, the folders
# of its row, or from outside the game (the C++ library, GTK, SDL...), never from a game folder its
# row does not name. The libraries are read as built (nm), each alone, so a folder does not get the
# libraries of the libraries it links. Inline code (weak symbols, defined wherever it is used) is
# what the include check judges.
#   check_links.sh BUILD_DIR [TABLE]      (TABLE defaults to tests/checks/include_table.txt)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}
table=$(realpath -m "${2:-$(dirname "$0")/include_table.txt}")
[ -f "$table" ] || { echo "no include table at $table" >&2; exit 1; }
# shellcheck source=table.bash
. "$here/table.bash"
arrows=$(mktemp)
trap 'rm -f "$arrows"' EXIT
table_arrows "$table" >"$arrows"
cd "$build" || exit 1

# Which library is built from which folder.
libs="platform:platform/libgv_platform.a
platform/gtk:platform/libgv_platform_gtk.a
platform/enet:platform/libgv_platform_enet.a
platform/upnp:platform/libgv_platform_upnp.a
game/sim:game/libgv_sim.a
game/ai:game/libgv_ai.a
game/present:game/libgv_present.a
game/records:game/libgv_records.a
game/net:game/libgv_net.a
game/replay:game/libgv_replay.a
game/online:game/libgv_online.a
game/dialogs:game/libgv_dialogs.a
game/frontend:game/libgv_frontend.a
game/dialogs/gtk:game/libgv_dialogs_gtk.a
game/frontend/gtk:game/libgv_frontend_gtk.a
game/online/gtk:game/libgv_online_gtk.a
game/shell:game/libgv_shell.a
editor:editor/libgv_editor.a
nuke:nuke/libgv_nuke_records.a"

# "FOLDER KIND SYMBOL" for every global symbol of every library: D for a strong definition, W for
# a weak one, U for a use.
symbols=$(echo "$libs" | while IFS=: read -r folder archive; do
  [ -f "$archive" ] || { echo "MISSING $folder $archive"; continue; }
  nm -g "$archive" 2>/dev/null | awk -v f="$folder" '
    NF == 2 && $1 == "U" { print f, "U", $2; next }
    NF == 3 && $2 ~ /^[TDBRG]$/ { print f, "D", $3; next }
    NF == 3 && $2 ~ /^[WVu]$/ { print f, "W", $3 }'
done)
missing=$(echo "$symbols" | awk '$1 == "MISSING" { print $3 }')
[ -z "$missing" ] || { echo "libraries not built: $missing" >&2; exit 1; }

bad=$(echo "$symbols" | awk -v arrows="$arrows" '
  BEGIN { while ((getline line < arrows) > 0) { n = split(line, a, " "); row[a[1]] = 1;
                                                if (n > 1) ok[a[1], a[2]] = 1 } }
  { if ($2 == "D") { owner[$3] = owner[$3] " " $1 } else if ($2 == "W") { weak[$1, $3] = 1 }
    else { n++; uf[n] = $1; us[n] = $3 } }
  END { for (i = 1; i <= n; i++) {
          f = uf[i]; s = us[i];
          if ((f, s) in weak || !(s in owner)) continue;
          m = split(owner[s], o, " "); allowed = 0;
          for (j = 1; j <= m; j++) if (o[j] == f || (f, o[j]) in ok) allowed = 1;
          if (!allowed) print f, "->", substr(owner[s], 2), s } }' | sort -u)
if [ -n "$bad" ]; then
  echo "calls along arrows the table does not have (folder -> folder symbol):" >&2
  echo "$bad" | while read -r from arrow to sym; do
    echo "$from -> $to: $(echo "$sym" | c++filt)"
  done | sort -u >&2
  exit 1
fi
echo "links follow $table: $(echo "$symbols" | awk '$2 == "U"' | wc -l) uses checked in $(echo "$libs" | wc -l) libraries"
