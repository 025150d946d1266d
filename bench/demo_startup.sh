#!/usr/bin/env bash
# The demo's start-up benchmark: `hlasovnik --demo KIND` to the kind's first drawn picture for the
# database kinds (MariaDB's start included) and for MHD, and the demo's database server alone, on
# Xvfb at 1920 × 1080. Builds an optimised tree in build-bench/ (without the sanitizers).
# Usage: [HL_BENCH_BUILD=folder] bench/demo_startup.sh [benchmark options…]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh test
build=${HL_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHLASOVNIK_BENCH=ON >/dev/null
cmake --build "$build" --target demo_startup_bench
# A private runtime and temporary folder: the runs leave nothing behind.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
XDG_RUNTIME_DIR="$scratch/run" TMPDIR="$scratch" \
    xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bench/demo_startup_bench" "$@"
