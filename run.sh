#!/usr/bin/env bash
# Installs what is missing, builds the program folder build/Hlasovnik/ and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/packages.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
exec build/Hlasovnik/hlasovnik "$@"
