#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz/ (clang++ with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes each for SECONDS seconds (60 when not given), FUZZ_JOBS
# targets at a time (2 unless told), each starting from its seed corpus (fuzz/corpus/<target>/)
# and its dictionary (fuzz/dict/<target>.dict). What a target learns stays in
# build-fuzz/corpus/<target>/ for the next run; an input that fails is written to
# build-fuzz/findings/ with the target's log in build-fuzz/logs/. Prints each target's executions
# and coverage; fails when anything was found.
#
# Usage: fuzz/run.sh [SECONDS] [TARGET …]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

bash scripts/packages.sh test
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
    -DHLASOVNIK_FUZZ=ON -DHLASOVNIK_TESTS=OFF -DHLASOVNIK_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz --target fuzz

build=build-fuzz
mkdir -p "$build/corpus" "$build/findings" "$build/logs"
# Leak reports from system libraries are suppressed as in the tests; our code stays watched.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

declare -A max_len
targets=()
while read -r name length; do
    max_len[$name]=$length
    targets+=("$name")
done <"$build/fuzz/targets.txt"
if [ $# -gt 0 ]; then targets=("$@"); fi

# One target's run: its log, then the line of the table (in .result beside the log).
fuzz_one() {
    local name=$1 log=$build/logs/$1.log status=0
    mkdir -p "$build/corpus/$name"
    "$build/fuzz/${name}_fuzz" "$build/corpus/$name" "fuzz/corpus/$name" \
        -dict="fuzz/dict/$name.dict" -max_len="${max_len[$name]}" -rss_limit_mb=2048 \
        -timeout=30 -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build/findings/$name-" >"$log" 2>&1 || status=$?
    local executions coverage cov ft result=clean
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    coverage=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1 || true)
    cov=$(echo "$coverage" | awk '{print $2}')
    ft=$(echo "$coverage" | awk '{print $4}')
    if [ "$status" -ne 0 ]; then result="FOUND (see $log)"; fi
    printf '%-22s %12s %8s %8s  %s\n' "$name" "${executions:-?}" "${cov:-?}" "${ft:-?}" \
        "$result" >"$log.result"
}

for name in "${targets[@]}"; do
    if [ -z "${max_len[$name]:-}" ]; then
        echo "no fuzz target $name" >&2
        exit 2
    fi
done
# FUZZ_JOBS targets at a time (2 unless told).
jobs_at_once=${FUZZ_JOBS:-2}
running=0
for name in "${targets[@]}"; do
    rm -f "$build/logs/$name.log.result"
    fuzz_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs_at_once" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true

found=()
printf '%-22s %12s %8s %8s  %s\n' target executions cov ft result
for name in "${targets[@]}"; do
    if [ -f "$build/logs/$name.log.result" ]; then
        cat "$build/logs/$name.log.result"
        if grep -q FOUND "$build/logs/$name.log.result"; then found+=("$name"); fi
    else
        printf '%-22s %12s %8s %8s  %s\n' "$name" ? ? ? "did not finish"
        found+=("$name")
    fi
done

if [ ${#found[@]} -gt 0 ]; then
    echo "Findings in: ${found[*]} (inputs in $build/findings/)" >&2
    exit 1
fi
