#!/usr/bin/env bash
# Installs what is missing, builds the program folder build/Hlasovnik/ and starts the program.
#   ./run.sh [KEYWORD …]          the program as it is set up
#   ./run.sh --demo [KEYWORD …]   the demo: every kind with sample content from sample servers
#                                 on this computer (also installs what the demo needs)
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--demo" ]; then
    bash scripts/packages.sh demo
else
    bash scripts/packages.sh run
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
exec build/Hlasovnik/hlasovnik "$@"
