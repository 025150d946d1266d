#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers in build-test/ and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/packages.sh test
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHLASOVNIK_SANITIZE=ON \
    -DHLASOVNIK_TESTS=ON -DHLASOVNIK_BENCH=ON
cmake --build build-test
cd build-test
ctest --output-on-failure -j2 "$@"
