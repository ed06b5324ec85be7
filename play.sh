#!/bin/sh
# Installs what is missing, builds the three programs (no tests, benchmarks or tools) and starts
# the game in its game folder.
set -e
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGV_TESTS=OFF -DGV_TOOLS=OFF
cmake --build build -j"$(nproc)" --target gorlids GVedit Nuke
cd data
exec ../build/bin/gorlids
