#!/bin/bash
# The Debian package, made as a player makes it: an optimised build of its own from the source
# (Debian's hardening flags), then `cpack -G DEB`. It installs the three programs in /usr/games,
# the shipped game folder in /usr/share/gorlids (never a records file or news), the desktop files,
# icons, man pages, copyright and changelog; its Depends come from the binaries; the programs are
# hardened and stripped, their symbols in gorlids-dbgsym; lintian finds no error or warning.
# Skipped (status 77) where dpkg-deb is missing.
# Usage: bash deb.sh BUILD_DIR SOURCE_DIR
set -u
SOURCE_DIR=$(cd "$2" && pwd)
command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null ||
  { echo "dpkg-deb or dpkg-shlibdeps missing: skipped"; exit 77; }
command -v lintian >/dev/null || { echo "FAIL: lintian is missing (./setup.sh --tests installs it)" >&2; exit 1; }
work=$(mktemp -d /tmp/gv-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

build="$work/build"
{ cmake -S "$SOURCE_DIR" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGV_TESTS=OFF -DGV_TOOLS=OFF &&
  cmake --build "$build" -j4; } >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log"; echo "FAIL: the release build" >&2; exit 1; }
grep -q '^GV_DEBIAN_FLAGS:BOOL=ON$' "$build/CMakeCache.txt" || fail "a release build does not take Debian's flags"
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; echo "FAIL: cpack -G DEB" >&2; exit 1; }
debs=("$work"/gorlids_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { ls "$work"; echo "FAIL: no single gorlids_*.deb" >&2; exit 1; }
deb=${debs[0]}
echo "made $(basename "$deb") ($(stat -c %s "$deb") bytes)"
dbgsym=("$work"/gorlids-dbgsym_*.ddeb)
[ -f "${dbgsym[0]}" ] || { ls "$work"; echo "FAIL: no gorlids-dbgsym_*.ddeb" >&2; exit 1; }

dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's:^\./:/:' >"$work/files"
for f in /usr/games/gorlids /usr/games/GVedit /usr/games/Nuke \
  /usr/share/gorlids/levels/lev1.gor /usr/share/gorlids/ReadMe.txt /usr/share/gorlids/MyLevels.txt \
  /usr/share/gorlids/Multiplayer.txt /usr/share/doc/gorlids/copyright /usr/share/doc/gorlids/changelog.gz \
  /usr/share/applications/gorlids.desktop /usr/share/applications/gorlids-gvedit.desktop \
  /usr/share/mime/packages/gorlids.xml /usr/share/mime/packages/gorlids-replay.xml /usr/share/metainfo/net.gorlids.Vrakka.metainfo.xml \
  /usr/share/icons/hicolor/16x16/apps/gorlids.png /usr/share/icons/hicolor/256x256/apps/gorlids.png \
  /usr/share/icons/hicolor/48x48/apps/gorlids-gvedit.png /usr/share/icons/hicolor/48x48/apps/gorlids-nuke.png \
  /usr/share/man/man6/gorlids.6.gz /usr/share/man/man6/GVedit.6.gz /usr/share/man/man6/Nuke.6.gz; do
  grep -qx "$f" "$work/files" || fail "the package lacks $f"
done
grep -q '^/usr/share/gorlids/sound/.*\.wav$' "$work/files" || fail "the package has no sounds"
grep -Eq '/(null|null2)\.wav$|/news\.dat$|/records' "$work/files" &&
  fail "the package holds a player's file: $(grep -E '/(null|null2)\.wav$|/news\.dat$' "$work/files")"
grep -Ev '^/usr/' "$work/files" | grep -v '^/$' | grep . && fail "the package installs outside /usr"
[ "$(grep -c '^/usr/games/.' "$work/files")" = 3 ] || fail "more than the three programs in /usr/games"

dpkg-deb -x "$deb" "$work/x"
grep -qx 'Exec=/usr/games/gorlids %f' "$work/x/usr/share/applications/gorlids.desktop" ||
  fail "the game's entry says $(grep ^Exec= "$work/x/usr/share/applications/gorlids.desktop")"

dpkg-deb --field "$deb" Package Version Architecture Section Depends Description >"$work/fields"
cat "$work/fields"
grep -qx 'Package: gorlids' "$work/fields" || fail "the package is not named gorlids"
version=$("$build/bin/gorlids" --version | head -n 1 | grep -o '[0-9][0-9.]*$')
grep -qx "Version: $version" "$work/fields" || fail "the package's version is not the game's $version"
grep -qx 'Section: games' "$work/fields" || fail "the package is not in section games"
depends=$(sed -n 's/^Depends: //p' "$work/fields")
for lib in libgtkmm-3.0-1v5 libsdl2-2.0-0 libcurl3-gnutls libc6 fonts-dejavu-core fonts-dejavu-extra \
  adwaita-icon-theme; do
  echo "$depends" | tr ',' '\n' | grep -Eq "^ *$lib( |$)" || fail "Depends does not name $lib"
done

# The description tells of pads and network play.
grep -qi 'gamepad' "$work/fields" && grep -qi 'network play' "$work/fields" ||
  fail "the description says nothing of gamepads or network play"

# The programs are stripped of nothing they need: each installed binary is executable.
dpkg-deb --contents "$deb" | awk '$6 ~ /usr\/games\/./ && $1 !~ /^-rwxr-xr-x/ { print; bad = 1 } END { exit bad }' ||
  fail "a program in /usr/games is not -rwxr-xr-x"

# Hardened as Debian builds: position-independent, relocations read-only and bound at start,
# fortified calls; stripped, without the compiler's notes, each program's symbols in the dbgsym
# package under its build id.
dpkg-deb -x "${dbgsym[0]}" "$work/dbg"
for p in gorlids GVedit Nuke; do
  bin="$work/x/usr/games/$p"
  readelf -h "$bin" | grep -q 'Type: *DYN' || fail "$p is not position-independent"
  readelf -lW "$bin" | grep -q 'GNU_RELRO' || fail "$p has no read-only relocations (relro)"
  readelf -dW "$bin" | grep -q 'BIND_NOW' || fail "$p is not bound at start (bindnow)"
  readelf --dyn-syms -W "$bin" | grep -q '__[a-z_]*_chk@' || fail "$p calls no fortified function"
  sections=$(readelf -SW "$bin")
  for s in .symtab .debug_info .comment; do
    echo "$sections" | grep -q " $s " && fail "$p keeps its $s section"
  done
  id=$(readelf -nW "$bin" | sed -n 's/.*Build ID: *//p')
  [ -n "$id" ] || { fail "$p has no build id"; continue; }
  [ -f "$work/dbg/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] ||
    fail "the dbgsym package lacks the symbols of $p (build id $id)"
done

# Lintian, as strict as it goes; any error or warning fails (the pedantic and informational
# remarks are shown).
lintian --pedantic -I --fail-on error,warning "$deb" "${dbgsym[0]}" 2>"$work/lintian.err" >"$work/lintian.out"
status=$?
cat "$work/lintian.out"
if [ $status != 0 ] || grep -Eq '^[EW]: ' "$work/lintian.out"; then
  fail "lintian: error or warning (status $status) $(grep -v 'root privileges' "$work/lintian.err")"
fi

[ $failed = 0 ] && echo "ok: the Debian package holds the game, its desktop files and Depends, hardened, lintian-clean"
exit $failed
