#!/usr/bin/env bash
# Start-up benchmark: `hlasovnik HODINY` to its first painted frame against a minimal frameless Qt
# window drawing a circle, in the same run, and the time to the first phrase handed to playback
# for HODINY and for MHD (sample portal on a loopback port), on Xvfb at 1920 × 1080. Builds an
# optimised tree in build-bench/ (without the sanitizers) and prints the medians and their ratios.
# Usage: [HL_BENCH_BUILD=folder] bench/startup.sh [benchmark options…]
#        [HL_BENCH_BUILD=folder] bench/startup.sh --profile
#        [HL_BENCH_BUILD=folder] bench/startup.sh --order
# --profile shows where a clock start goes instead (installing strace and perf for it): its
# system calls and the files it opens, its processor time by library over 20 starts, and its
# resident memory by mapping a second after the start.
# --order writes program/start_order.txt anew: the program's functions that a clock and a free
# text run, as Valgrind's callgrind sees them (installed for it), which the link puts together at
# the front of the program's code.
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
export XDG_RUNTIME_DIR="$scratch/run" TMPDIR="$scratch"

case "${1:-}" in
    --profile | --order) ;;
    *) exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bench/startup_bench" "$@" ;;
esac

bash scripts/packages.sh profile
program=$(realpath "$build/Hlasovnik/hlasovnik")

if [ "$1" = "--order" ]; then
    cat >"$scratch/order.sh" <<ORDER
#!/usr/bin/env bash
set -u
export QT_QPA_PLATFORM=xcb HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config"
export XDG_DATA_HOME="$scratch/home/.local/share" XDG_CACHE_HOME="$scratch/home/.cache"
mkdir -p "$scratch/home"
# Each start closes by itself after its display time.
timeout 300 valgrind --tool=callgrind --demangle=no --callgrind-out-file="$scratch/clock.out" \
    "$program" HODINY >/dev/null 2>&1
timeout 300 valgrind --tool=callgrind --demangle=no --callgrind-out-file="$scratch/text.out" \
    "$program" "Dobrý den" >/dev/null 2>&1
ORDER
    chmod +x "$scratch/order.sh"
    xvfb-run -a -s "-screen 0 1920x1080x24" "$scratch/order.sh"
    # The functions of the program's own object, each once, the clock's first. Callgrind names a
    # function or object in full the first time and by its number after that.
    awk '
        FNR == 1 { object = "" }
        match($0, /^c?ob=\([0-9]+\)/) {
            id = substr($0, RSTART, RLENGTH); sub(/^c?ob=/, "", id)
            if (length($0) > RLENGTH) objects[FILENAME, id] = substr($0, RLENGTH + 2)
            if ($0 ~ /^ob=/) object = objects[FILENAME, id]
            next
        }
        match($0, /^c?fn=\([0-9]+\)/) {
            id = substr($0, RSTART, RLENGTH); sub(/^c?fn=/, "", id)
            if (length($0) > RLENGTH) functions[FILENAME, id] = substr($0, RLENGTH + 2)
            if ($0 ~ /^fn=/ && object ~ /\/hlasovnik$/ && !seen[functions[FILENAME, id]]++)
                print functions[FILENAME, id]
        }
    ' "$scratch/clock.out" "$scratch/text.out" >"$scratch/order.txt"
    [ -s "$scratch/order.txt" ] || { echo "no functions of the program were seen" >&2; exit 1; }
    mv "$scratch/order.txt" program/start_order.txt
    echo "program/start_order.txt: $(wc -l <program/start_order.txt) functions"
    exit 0
fi

cat >"$scratch/profile.sh" <<PROFILE
#!/usr/bin/env bash
set -u
export QT_QPA_PLATFORM=xcb
one_start() { "\$@" HODINY & local pid=\$!; sleep 1; kill \$pid 2>/dev/null; wait \$pid 2>/dev/null; }
echo "== System calls of one start (strace -c -f)"
strace -c -f -o "$scratch/calls.txt" "$program" HODINY & sleep 1.5; pkill -f "^$program HODINY"; wait
head -25 "$scratch/calls.txt"
echo "== Files one start opens"
strace -f -e trace=openat -o "$scratch/files.txt" "$program" HODINY & sleep 1.5; pkill -f "^$program HODINY"; wait
grep -v ENOENT "$scratch/files.txt" | grep -o '"[^"]*"' | sort | uniq -c | sort -rn | head -60
echo "== Processor time of 20 starts by library (perf)"
perf record -q -F 10000 -g -o "$scratch/perf.data" -- bash -c 'for i in \$(seq 20); do "$program" HODINY & p=\$!; sleep 0.4; kill \$p; wait \$p; done' 2>/dev/null
perf report -i "$scratch/perf.data" --no-children -g none --comm hlasovnik --sort dso --stdio 2>/dev/null | grep '%' | head -25
echo "== Resident memory by mapping, a second after the start (kB)"
"$program" HODINY & pid=\$!; sleep 1
awk '/^[0-9a-f]+-[0-9a-f]+ /{name=\$6; if(name=="") name="[anon]"} /^Rss:/{rss[name]+=\$2} END{for(n in rss) if(rss[n]>=64) printf "%8d %s\n", rss[n], n}' /proc/\$pid/smaps | sort -rn
kill \$pid; wait \$pid 2>/dev/null
PROFILE
chmod +x "$scratch/profile.sh"
xvfb-run -a -s "-screen 0 1920x1080x24" "$scratch/profile.sh"
