#!/bin/sh
# Installs the Debian 12 packages the game needs: to build and play it (./setup.sh, what play.sh
# runs), and with --tests also what the test suite, the benchmarks and the generators of pictures
# and sounds need (what test.sh runs). Safe to run again: packages already present are skipped.
set -e
PLAY="build-essential cmake pkg-config
libgtkmm-3.0-dev libsdl2-dev libcurl4-gnutls-dev libglib2.0-dev-bin libenet-dev libx11-dev
libminiupnpc-dev libnatpmp-dev
fonts-dejavu-core fonts-dejavu-extra adwaita-icon-theme"
TESTS="git libgtest-dev libgmock-dev libbenchmark-dev
xvfb xauth xdotool x11-utils libxtst-dev imagemagick xclip python3-pil openbox weston
espeak-ng sox libsox-fmt-all
desktop-file-utils appstream man-db dpkg-dev lintian shared-mime-info libglib2.0-bin
clang libclang-rt-14-dev clang-format
vde2 nftables miniupnpd-nftables miniupnpc"
PKGS=$PLAY
[ "${1:-}" = "--tests" ] && PKGS="$PLAY $TESTS"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
