#!/bin/bash
# The rules take no environment and read no clock: no file of game/sim reads either. Whatever a
# figures script asks for, the program hands the rules from outside; time reaches them only as the
# timers' calls. (Which folders game/sim may include is checked with all
# the others by check_includes.sh.)
#   sim_environment.sh SOURCE_DIR
set -u
src=${1:?source folder}
shopt -s nullglob
files=("$src"/game/sim/*.h "$src"/game/sim/*.cpp)
if [ ${#files[@]} -eq 0 ]; then
  echo "no sources under $src/game/sim" >&2
  exit 1
fi
found=$(grep -nwE 'getenv|secure_getenv|environ' "${files[@]}")
if [ -n "$found" ]; then
  echo "game/sim reads the environment:" >&2
  echo "$found" >&2
  exit 1
fi
found=$(grep -nE 'steady_clock|system_clock|high_resolution_clock|clock_gettime|gettimeofday|[^_[:alnum:]]time\(|<chrono>|<ctime>' "${files[@]}")
if [ -n "$found" ]; then
  echo "game/sim reads a clock:" >&2
  echo "$found" >&2
  exit 1
fi
echo "game/sim: ${#files[@]} files, no environment or clock read"
