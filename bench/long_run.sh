#!/usr/bin/env bash
# The long run: starts and closes the clock, departures, television and leaflet kinds of the real
# program many times (1 000 in all by default), several at once as a user's timers would, against
# loopback fixtures (a page server on 127.0.0.1; the leaflet site answers 404, so that kind shows
# its Czech error). Each start closes itself after its display time. Reports per start the peak
# resident size (from /usr/bin/time) and the most open files seen, and after the run the
# processes, sockets and working folders left behind, and the peak memory of the last 100 starts
# against the first 100.
# Usage: [HL_LONG_BUILD=build-bench] [HL_STARTS=1000] [HL_AT_ONCE=4] bench/long_run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${HL_LONG_BUILD:-build-bench}
starts=${HL_STARTS:-1000}
at_once=${HL_AT_ONCE:-4}
if [ "$build" = build-bench ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHLASOVNIK_BENCH=ON >/dev/null
    cmake --build "$build" --target hlasovnik >/dev/null
fi
program_dir=$(realpath "$build/Hlasovnik")

scratch=$(mktemp -d)
server=
xserver=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    [ -n "$xserver" ] && kill "$xserver" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/www/rezident" "$scratch/www/tv-program" "$scratch/program" "$scratch/tmp" \
    "$scratch/runtime"
chmod 700 "$scratch/runtime"
cp tests/kinds/departures/fixtures/odjezdy_grohova.html "$scratch/www/rezident/mhd_.php"
cp tests/kinds/television/fixtures/ct_program.html "$scratch/www/tv-program/index.html"
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
(cd "$scratch/www" && exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 >/dev/null 2>&1) &
server=$!
base="http://www.localhost:$port"
# A screen of the program's size (the offscreen platform's is too small for it).
display=$((100 + RANDOM % 800))
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xserver=$!
sleep 1

# The program folder: the program's own files linked, short display times, every site on loopback.
for f in "$program_dir"/*; do ln -s "$f" "$scratch/program/"; done
rm -f "$scratch/program/Hlasovnik.ini" "$scratch/program/Servery.ini"
printf '[Hodiny]\r\nCas=1\r\n[MHD]\r\nCas=1\r\n[Televize]\r\nCas=1\r\n[Albert]\r\nCas=1\r\n' \
    >"$scratch/program/Hlasovnik.ini"
{
    printf '[Web]\r\nPortal=%s\r\nPortalUzivatel=rezide\r\nPortalHeslo=mhd123\r\n' "$base"
    for key in CeskaTelevize PrimaZoom KinoSvet NationalGeographic Spektrum SpektrumHome Letaky \
        Porovnani; do
        printf '%s=%s\r\n' "$key" "$base"
    done
    printf 'CasPripojeni=2\r\nCasStahovani=5\r\n'
} >"$scratch/program/Servery.ini"
settings_before=$(md5sum "$scratch/program/Hlasovnik.ini")

kinds=(HODINY MHD "TELEVIZE 1" ALBERT)
results="$scratch/results"
: >"$results"

# one N KIND...: one start; appends "N KIND peak_kB most_fds exit" to the results.
one() {
    local n=$1
    shift
    local stats="$scratch/time.$n" fds=0 most=0 pid
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb TMPDIR="$scratch/tmp" \
        HLASOVNIK_FIXED_TIME="2026-12-12 21:30" XDG_RUNTIME_DIR="$scratch/runtime" \
        ASAN_OPTIONS=detect_leaks=0 \
        /usr/bin/time -f "%M %x" -o "$stats" "$scratch/program/hlasovnik" "$@" \
        >/dev/null 2>"$scratch/err.$n" &
    pid=$!
    # The most descriptors the program held, looked at while it runs (time writes its file once
    # the program has ended).
    while [ ! -s "$stats" ] && kill -0 "$pid" 2>/dev/null; do
        local child
        child=$(pgrep -P "$pid" -x hlasovnik | head -n 1 || true)
        if [ -n "$child" ]; then
            fds=$( (ls "/proc/$child/fd" 2>/dev/null || true) | wc -l)
            [ "$fds" -gt "$most" ] && most=$fds
        fi
        sleep 0.2
    done
    wait "$pid" || true
    # A program ended by a signal has time's notice on the line before the figures.
    local peak=0 code=signal
    [ -s "$stats" ] && read -r peak code < <(tail -n 1 "$stats") || true
    grep -q "terminated by signal" "$stats" 2>/dev/null && code=signal
    [ "$code" != 0 ] && cp "$scratch/err.$n" "$scratch/failed.$n" 2>/dev/null
    local label="$*"
    echo "$n ${label// /_} $peak $most $code" >>"$results"
    rm -f "$stats"
}

started=0
while [ "$started" -lt "$starts" ]; do
    batch=()
    for ((k = 0; k < at_once && started < starts; ++k)); do
        # shellcheck disable=SC2086
        one "$started" ${kinds[started % ${#kinds[@]}]} &
        batch+=($!)
        started=$((started + 1))
    done
    wait "${batch[@]}" || true
done

sleep 1
left_processes=$(pgrep -f "$scratch/program/" | wc -l || true)
left_sockets=$(ss -tanp 2>/dev/null | grep -c hlasovnik || true)
left_folders=$(find "$scratch/tmp" -mindepth 1 -maxdepth 1 | wc -l)
settings_after=$(md5sum "$scratch/program/Hlasovnik.ini")

sort -n "$results" | awk -v starts="$starts" -v procs="$left_processes" \
    -v socks="$left_sockets" -v folders="$left_folders" \
    -v settings="$([ "$settings_before" = "$settings_after" ] && echo unchanged || echo CHANGED)" '
    { kind = $2; peak[kind] = peak[kind] > $3 ? peak[kind] : $3; sum[kind] += $3; n[kind]++
      fds[kind] = fds[kind] > $4 ? fds[kind] : $4; if ($5 != "0") failed[kind]++
      m = starts >= 200 ? 100 : int(starts / 2)
      if (NR <= m) first += $3; if (NR > starts - m) last += $3 }
    END {
      for (k in n)
        printf "%-11s %4d starts  peak RSS mean %7.1f MB, max %7.1f MB  most open files %3d  exits != 0: %d\n",
               k, n[k], sum[k] / n[k] / 1024, peak[k] / 1024, fds[k], failed[k]
      printf "first %d starts: mean peak %.1f MB; last %d: %.1f MB (%+.1f %%)\n",
             m, first / m / 1024, m, last / m / 1024, (last - first) * 100 / first
      printf "left behind: %d processes, %d sockets, %d working folders; settings %s\n",
             procs, socks, folders, settings
    }'
