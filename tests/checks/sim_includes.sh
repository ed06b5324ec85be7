#!/bin/bash
# The simulation reaches drawing, sound, the computer players, the records and the window only
# through the interfaces it declares itself: no file of game/sim includes one of those folders, and
# none reads the environment.
#   sim_includes.sh SOURCE_DIR
set -u
src=${1:?source folder}
shopt -s nullglob
files=("$src"/game/sim/*.h "$src"/game/sim/*.cpp)
if [ ${#files[@]} -eq 0 ]; then
  echo "no sources under $src/game/sim" >&2
  exit 1
fi
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]game/(present|ai|records|shell)/'
found=$(grep -nE "$pattern" "${files[@]}")
if [ -n "$found" ]; then
  echo "game/sim includes a folder it must reach through its interfaces:" >&2
  echo "$found" >&2
  exit 1
fi
# The rules take no environment: whatever a figures script asks for, the program hands them.
found=$(grep -nwE 'getenv|secure_getenv|environ' "${files[@]}")
if [ -n "$found" ]; then
  echo "game/sim reads the environment:" >&2
  echo "$found" >&2
  exit 1
fi
echo "game/sim: ${#files[@]} files, no include of game/present, game/ai, game/records or game/shell, no environment read"
