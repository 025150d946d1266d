#!/usr/bin/env bash
# Peak memory of `hlasovnik MHD` on a departures page of about 200 MB whose whole size is one
# departure's direction cell (inside the 256 MB download limit), served from loopback, on Xvfb.
# Builds an optimised tree (without the sanitizers) and prints the program's maximum resident
# size from /usr/bin/time and how long the run took.
# Usage: [HL_BENCH_BUILD=folder] [HL_CELL_MB=200] bench/departures_memory.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${HL_BENCH_BUILD:-build-bench}
cell_mb=${HL_CELL_MB:-200}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target hlasovnik

scratch=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -m 700 "$scratch/run"
mkdir -p "$scratch/program" "$scratch/www/rezident" "$scratch/tmp"
cp "$build/Hlasovnik/hlasovnik" "$scratch/program/"

# The page in UTF-8: the heading, one row whose direction is the huge cell, one ordinary row.
/usr/bin/python3 - "$scratch/www/rezident/mhd_.php" "$cell_mb" <<'EOF'
import sys
path, megabytes = sys.argv[1], int(sys.argv[2])
piece = "Hlavní nádraží, ".encode()
with open(path, "wb") as page:
    page.write("<h2>Odjezdy ze zastávky Grohova</h2><table>\n".encode())
    page.write(b'<tr valign="top"><td class="smer">')
    for _ in range(megabytes * 1024 * 1024 // len(piece)):
        page.write(piece)
    page.write(b"</td><td>14:20</td><td>12</td><td>tram.gif</td></tr>\n")
    page.write('<tr valign="top"><td>Česká</td><td>14:30</td><td>4</td><td>bus.gif</td></tr>\n'
               .encode())
    page.write(b"</table>\n")
EOF
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
(cd "$scratch/www" && exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 >/dev/null 2>&1) &
server=$!
printf '[Web]\nPortal=http://www.localhost:%s\nCasStahovani=120\n' "$port" >"$scratch/program/Servery.ini"
printf '[MHD]\n\xC8as=1\n' >"$scratch/program/Hlasovnik.ini"
sleep 1

start=$(date +%s%N)
XDG_RUNTIME_DIR="$scratch/run" TMPDIR="$scratch/tmp" QT_QPA_PLATFORM=xcb \
    HLASOVNIK_FIXED_TIME="2026-12-12 14:05" HLASOVNIK_SCREENSHOT="$scratch/mhd.png" \
    xvfb-run -a -s "-screen 0 1920x1080x24" \
    /usr/bin/time -v -o "$scratch/time.txt" "$scratch/program/hlasovnik" MHD || true
end=$(date +%s%N)
echo "page: $(stat -c %s "$scratch/www/rezident/mhd_.php") bytes"
grep -E "Maximum resident set size|Exit status" "$scratch/time.txt"
echo "run: $(((end - start) / 1000000)) ms (download, reading, drawing and the 1 s display time)"
[ -n "${HL_SCREENSHOT:-}" ] && cp "$scratch/mhd.png" "$HL_SCREENSHOT"
true
