#!/bin/bash
# What `cmake --install` puts under /usr passes the desktop's own checks: the desktop entries
# (desktop-file-validate), the AppStream metainfo (appstreamcli, offline and pedantic, with the
# screenshots it names), the man pages (man's
# warnings), the MIME type (".gor" files are level files once the MIME database is built), and
# every icon the entries name is there at each size, as large as its folder says.
# Usage: bash installed_files.sh BUILD_DIR SOURCE_DIR
set -u
BUILD_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/gv-pkg.XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
section=0
fail() { echo "FAIL: $*" >&2; failed=1; section=1; }
pass() { [ "$section" = 0 ] && echo "ok: $*"; section=0; }

DESTDIR="$work/root" cmake --install "$BUILD_DIR" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install" >&2; exit 1; }
share="$work/root/usr/share"

for entry in gorlids.desktop gorlids-gvedit.desktop; do
  file="$share/applications/$entry"
  [ -f "$file" ] || { fail "$entry is not installed"; continue; }
  out=$(desktop-file-validate "$file" 2>&1) || fail "desktop-file-validate $entry: $out"
  [ -z "$out" ] || fail "desktop-file-validate $entry has remarks: $out"
  # It starts the installed program by its path (the desktop hides an entry whose program is not
  # in its PATH, and /usr/games is not in every PATH); its icon is installed.
  exe=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$file")
  case "$exe" in /usr/games/*) ;; *) fail "$entry starts '$exe', not a program in /usr/games" ;; esac
  [ -x "$work/root$exe" ] || fail "$entry starts '$exe', which is not installed"
  icon=$(sed -n 's/^Icon=//p' "$file")
  for size in 16 24 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/$icon.png"
    [ -f "$png" ] || { fail "$entry's icon $icon is missing at $size px"; continue; }
    dims=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png")
    [ "$dims" = "${size}x${size}" ] || fail "$png is $dims"
  done
done
grep -q '^Exec=/usr/games/GVedit %f$' "$share/applications/gorlids-gvedit.desktop" ||
  fail "the editor's entry does not pass the file it opens"
grep -q '^MimeType=application/x-gorlids-level;$' "$share/applications/gorlids-gvedit.desktop" ||
  fail "the editor's entry does not open level files"
grep -q '^Exec=/usr/games/gorlids %f$' "$share/applications/gorlids.desktop" ||
  fail "the game's entry does not pass the replay it opens"
grep -q '^MimeType=application/x-gorlids-replay;$' "$share/applications/gorlids.desktop" ||
  fail "the game's entry does not open replays"
# The game's icon is whole and centred at every size: nothing drawn touches an edge, and what is
# drawn has as much room left as right, above as below (a pixel's play either way).
/usr/bin/python3 - "$share/icons/hicolor" <<'PY' || fail "an icon is cut or off-centre"
import glob, sys
from PIL import Image
bad = []
for path in sorted(glob.glob(sys.argv[1] + "/*/apps/gorlids.png")):
    img = Image.open(path).convert("RGBA")
    w, h = img.size
    x0, y0, x1, y1 = img.getchannel("A").point(lambda a: 255 if a > 64 else 0).getbbox()
    if x0 == 0 or y0 == 0 or x1 == w or y1 == h:
        bad.append("%s: drawn up to the edge (%d, %d, %d, %d)" % (path, x0, y0, x1, y1))
    elif abs(x0 - (w - x1)) > max(1, w // 32) or abs(y0 - (h - y1)) > max(1, h // 32):
        bad.append("%s: off-centre (%d, %d, %d, %d)" % (path, x0, y0, x1, y1))
print("\n".join(bad), file=sys.stderr)
sys.exit(1 if bad else 0)
PY
# The editor's window is known to the desktop by its class, so its windows group under its entry.
grep -q '^StartupWMClass=GVedit$' "$share/applications/gorlids-gvedit.desktop" ||
  fail "the editor's entry names no StartupWMClass=GVedit"
pass "desktop entries valid, their programs and icons installed"

# Under any other prefix the programs go to bin/, and the entries start them there.
DESTDIR="$work/opt" cmake --install "$BUILD_DIR" --prefix /opt/gorlids >"$work/install2.log" 2>&1 ||
  fail "cmake --install --prefix /opt/gorlids: $(tail -n 3 "$work/install2.log")"
for p in gorlids GVedit Nuke; do
  [ -x "$work/opt/opt/gorlids/bin/$p" ] || fail "$p is not in /opt/gorlids/bin"
done
[ -f "$work/opt/opt/gorlids/share/gorlids/levels/lev1.gor" ] || fail "no levels in /opt/gorlids/share/gorlids"
grep -qx 'Exec=/opt/gorlids/bin/gorlids %f' "$work/opt/opt/gorlids/share/applications/gorlids.desktop" ||
  fail "under /opt/gorlids the game's entry says $(grep ^Exec= "$work/opt/opt/gorlids/share/applications/gorlids.desktop")"
pass "installed under another prefix: programs in bin/, entries starting them there"

meta="$share/metainfo/net.gorlids.Vrakka.metainfo.xml"
# Clean even when pedantic, but for one remark kept on purpose: the component id has a capital
# letter, and it is the game's identity in every software centre.
if out=$(appstreamcli validate --no-net --pedantic --no-color "$meta" 2>&1); then
  remarks=$(echo "$out" | grep -E '^[EWIP]: ' | grep -v 'cid-contains-uppercase-letter net.gorlids.Vrakka$')
  [ -z "$remarks" ] || fail "appstreamcli: $remarks"
else
  fail "appstreamcli validate: $out"
fi
# The screenshots are the ones in dist/screenshots, at the size the metainfo gives, published
# on the game's site under their own names; no other address is named.
shots=$(/usr/bin/python3 - "$meta" "$SOURCE_DIR/dist/screenshots" <<'PY'
import glob, os, sys
import xml.etree.ElementTree as ET
from PIL import Image
meta, folder = sys.argv[1], sys.argv[2]
base = "https://gorlids.net/screenshots/"
bad, named = [], set()
for image in ET.parse(meta).getroot().iter("image"):
    url = (image.text or "").strip()
    name = url[len(base):]
    if not url.startswith(base) or "/" in name:
        bad.append("screenshot %s is not under %s" % (url, base))
        continue
    named.add(name)
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        bad.append("screenshot %s is not in dist/screenshots" % name)
        continue
    size = "%dx%d" % Image.open(path).size
    said = "%sx%s" % (image.get("width"), image.get("height"))
    if size != said:
        bad.append("screenshot %s is %s, the metainfo says %s" % (name, size, said))
for path in sorted(glob.glob(folder + "/*.png")):
    if os.path.basename(path) not in named:
        bad.append("dist/screenshots/%s is not in the metainfo" % os.path.basename(path))
print("\n".join(bad))
PY
)
[ -z "$shots" ] || fail "$shots"
addresses=$(grep -Eo '[a-z]+://[^<" ]*' "$meta" | grep -v '^https://gorlids.net/screenshots/')
[ -z "$addresses" ] || fail "the metainfo names addresses nobody serves: $addresses"
grep -q '<release version="1.35"' "$meta" || fail "the metainfo has no release 1.35"
# The licence it gives is the one the package's copyright gives (MIT is Debian's Expat).
license=$(sed -n 's:.*<project_license>\(.*\)</project_license>.*:\1:p' "$meta")
copyright="$share/doc/gorlids/copyright"
deb_license=$(sed -n 's/^License: //p' "$copyright" 2>/dev/null | head -n 1)
case "$license:$deb_license" in
  MIT:Expat) ;;
  *) fail "the metainfo's licence '$license' is not the copyright's '$deb_license'" ;;
esac
pass "metainfo valid offline and pedantic, its screenshots those of dist/screenshots"

for page in gorlids GVedit Nuke; do
  file="$share/man/man6/$page.6.gz"
  [ -f "$file" ] || file="$share/man/man6/$page.6"
  [ -f "$file" ] || { fail "man page $page(6) is not installed"; continue; }
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >"$work/$page.txt")
  [ -z "$out" ] || fail "man --warnings $page(6): $out"
  grep -q 'gorlids' "$work/$page.txt" || fail "$page(6) says nothing of the game's folder"
  grep -q '\.local/share/gorlids' "$work/$page.txt" || fail "$page(6) does not say where the player's folder is"
done
pass "man pages free of warnings"

# The MIME type: built into a database as the desktop does, a level file is recognised by name.
mkdir -p "$work/mime"
cp -r "$share/mime" "$work/mime/"
update-mime-database "$work/mime/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
grep -q '^application/x-gorlids-level:\*\.gor$' "$work/mime/mime/globs2" 2>/dev/null ||
  grep -q 'application/x-gorlids-level:\*\.gor' "$work/mime/mime/globs2" ||
  fail "the MIME database does not map *.gor to application/x-gorlids-level"
cp "$SOURCE_DIR/data/levels/lev1.gor" "$work/Some Level.gor"
type=$(XDG_DATA_HOME="$work/mime" XDG_DATA_DIRS="$work/mime" \
  gio info -a standard::content-type "$work/Some Level.gor" 2>/dev/null | sed -n 's/.*standard::content-type: //p')
[ "$type" = application/x-gorlids-level ] || fail "a .gor file is of type '$type'"
pass "a .gor file is a Gorlids Vrakka level"
# A replay is known by its name, and by its first bytes when its name says nothing.
cp "$SOURCE_DIR/tests/replays/single-easy.gvr" "$work/My Game.gvr"
cp "$SOURCE_DIR/tests/replays/single-easy.gvr" "$work/from a friend"
for f in "My Game.gvr" "from a friend"; do
  type=$(XDG_DATA_HOME="$work/mime" XDG_DATA_DIRS="$work/mime"     gio info -a standard::content-type "$work/$f" 2>/dev/null | sed -n 's/.*standard::content-type: //p')
  [ "$type" = application/x-gorlids-replay ] || fail "the replay '$f' is of type '$type'"
done
pass "a replay file is a Gorlids Vrakka replay"

exit $failed
