#!/bin/bash
# The Debian package, made as a player makes it (`cpack -G DEB` in the build folder): it installs
# the three programs in /usr/games, the shipped game folder in /usr/share/gorlids (never a records
# file or news), the desktop files, icons and man pages; its Depends come from the binaries.
# Skipped (status 77) where dpkg-deb is missing.
# Usage: bash deb.sh BUILD_DIR SOURCE_DIR
set -u
BUILD_DIR=$(cd "$1" && pwd)
command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null ||
  { echo "dpkg-deb or dpkg-shlibdeps missing: skipped"; exit 77; }
work=$(mktemp -d /tmp/gv-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

(cd "$BUILD_DIR" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; echo "FAIL: cpack -G DEB" >&2; exit 1; }
debs=("$work"/gorlids_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { ls "$work"; echo "FAIL: no single gorlids_*.deb" >&2; exit 1; }
deb=${debs[0]}
echo "made $(basename "$deb") ($(stat -c %s "$deb") bytes)"

dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's:^\./:/:' >"$work/files"
for f in /usr/games/gorlids /usr/games/GVedit /usr/games/Nuke \
  /usr/share/gorlids/levels/lev1.gor /usr/share/gorlids/ReadMe.txt /usr/share/gorlids/MyLevels.txt \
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

dpkg-deb --field "$deb" Package Version Architecture Section Depends >"$work/fields"
cat "$work/fields"
grep -qx 'Package: gorlids' "$work/fields" || fail "the package is not named gorlids"
version=$("$BUILD_DIR/bin/gorlids" --version | head -n 1 | grep -o '[0-9][0-9.]*$')
grep -qx "Version: $version" "$work/fields" || fail "the package's version is not the game's $version"
grep -qx 'Section: games' "$work/fields" || fail "the package is not in section games"
depends=$(sed -n 's/^Depends: //p' "$work/fields")
for lib in libgtkmm-3.0-1v5 libsdl2-2.0-0 libcurl3-gnutls libc6 fonts-dejavu-core fonts-dejavu-extra \
  adwaita-icon-theme; do
  echo "$depends" | tr ',' '\n' | grep -Eq "^ *$lib( |$)" || fail "Depends does not name $lib"
done

# The programs are stripped of nothing they need: each installed binary is executable.
dpkg-deb --contents "$deb" | awk '$6 ~ /usr\/games\/./ && $1 !~ /^-rwxr-xr-x/ { print; bad = 1 } END { exit bad }' ||
  fail "a program in /usr/games is not -rwxr-xr-x"

[ $failed = 0 ] && echo "ok: the Debian package holds the game, its desktop files and Depends"
exit $failed
