#!/bin/sh
# Installs what is missing, builds everything and starts the game in its game folder.
set -e
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
cd data
exec ../build/bin/gorlids
