#!/bin/sh
# Installs what is missing, builds with AddressSanitizer and UBSan, and runs the whole test suite
# (unit tests, the GTK tests and the end-to-end tests under Xvfb and openbox, one under weston).
set -e
cd "$(dirname "$0")"
./setup.sh --tests
cmake -S . -B build-test -DGV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-test -j"$(nproc)"
ctest --test-dir build-test --output-on-failure -j"$(nproc)"
