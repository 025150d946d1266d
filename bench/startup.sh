#!/usr/bin/env bash
# Start-up benchmark: `hlasovnik HODINY` to its first painted frame against a minimal frameless Qt
# window drawing a circle, in the same run, and the time to the first phrase handed to playback
# for HODINY and for MHD (sample portal on a loopback port), on Xvfb at 1920 × 1080. Builds an
# optimised tree in build-bench/ (without the sanitizers) and prints the medians and their ratios.
# Usage: [HL_BENCH_BUILD=folder] bench/startup.sh [benchmark options…]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/packages.sh test
build=${HL_BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHLASOVNIK_BENCH=ON >/dev/null
cmake --build "$build" --target startup_bench
# A private runtime and temporary folder: the runs leave nothing behind.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
XDG_RUNTIME_DIR="$scratch/run" TMPDIR="$scratch" \
    xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bench/startup_bench" "$@"
