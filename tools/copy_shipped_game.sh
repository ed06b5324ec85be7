#!/bin/bash
# Copies the shipped game folder of source tree SOURCE to DEST: the files the repository tracks
# under data/, never what a player left there (records, their lock and working copy, the news,
# levels of their own). Without a git checkout, the whole folder less the files the game writes.
# Used by the end-to-end tests and the figures scripts, which all start from the shipped files.
#   copy_shipped_game.sh SOURCE DEST
set -eu
source=$(cd "$1" && pwd -P)
dest=$2
mkdir -p "$dest"
if [ "$(git -C "$source" rev-parse --show-toplevel 2>/dev/null)" = "$source" ]; then
  (cd "$source/data" && git ls-files -z . | while IFS= read -r -d '' f; do
    [ -f "$f" ] && cp --parents -- "$f" "$dest/"
  done)
else
  cp -r "$source/data/." "$dest/"
  rm -f "$dest/sound/computer/null.wav" "$dest/sound/computer/null2.wav" \
    "$dest/sound/computer/null.lock" "$dest/news.dat"
fi
