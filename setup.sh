#!/bin/sh
# Installs every Debian 12 package that building, running and testing the game needs.
# Safe to run again: packages already present are skipped.
set -e
PKGS="build-essential cmake pkg-config git
libgtkmm-3.0-dev libsdl2-dev libcurl4-gnutls-dev
libgtest-dev libgmock-dev libbenchmark-dev
libglib2.0-dev-bin
xvfb xauth xdotool x11-utils imagemagick xclip
espeak-ng sox libsox-fmt-all
fonts-dejavu-core adwaita-icon-theme python3-pil"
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
