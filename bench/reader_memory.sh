#!/usr/bin/env bash
# Peak memory of every page reader on pages near the 256 MB download limit, served from loopback:
# for each reader a page of one huge row (or cell) and a page of as many small rows as fit, both
# valid for the reader. Builds an optimised tree (without the sanitizers) and prints, per page, its
# size, the reader's peak resident size above what the process held before, and that peak as a
# multiple of the page. A reader works within twice its page plus a small constant.
# Usage: [HL_BENCH_BUILD=folder] [HL_PAGE_MB=200] [HL_READERS="tv-ct ..."] bench/reader_memory.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${HL_BENCH_BUILD:-build-bench}
page_mb=${HL_PAGE_MB:-200}
readers=${HL_READERS:-"tv-ct tv-prima tv-kino tv-natgeo tv-spektrum overview synopsis forecast departures journeys leaflet-chapters leaflet-goods"}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHLASOVNIK_BENCH=ON >/dev/null
cmake --build "$build" --target reader_memory >/dev/null

scratch=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/www" "$scratch/program"
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
(cd "$scratch/www" && exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 >/dev/null 2>&1) &
server=$!
base="http://127.0.0.1:$port"

# page READER SHAPE: writes the page of the reader (UTF-8) to www/page.html; SHAPE is "cell" (one
# huge row or cell) or "rows" (as many small rows as fit).
page() {
    /usr/bin/python3 - "$scratch/www/page.html" "$page_mb" "$1" "$2" <<'PY'
import sys
path, megabytes, reader, shape = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
size = megabytes * 1024 * 1024
today_ct = "sobota 12. 12. 2026"
def fill(out, head, row, tail):
    """head, rows (or one row whose filler makes up the size), tail"""
    out.write(head.encode())
    if shape == "cell":
        before, after = row.split("@", 1)
        out.write(before.encode())
        piece = "Hlavní nádraží vesmír ".encode()
        for _ in range((size - len(head) - len(tail)) // len(piece)):
            out.write(piece)
        out.write(after.encode())
    else:
        one = row.replace("@", "Pořad").encode()
        out.write(one * ((size - len(head) - len(tail)) // len(one)))
    out.write(tail.encode())
pages = {
    "tv-ct": ("<title>Česká televize</title><p>" + today_ct + "</p><a name=\"ct1\"></a>"
              "<img src=\"/logo/ct1.svg\"><ul>",
              "<li><span class=\"programmeTime\">21:00</span><a href=\"/p/1/\"><h4>@</h4></a></li>",
              "</ul><p>" + today_ct + "</p>"),
    "tv-prima": ("<h3><span>Prima ZOOM</span></h3>",
                 "<div class=\"bd-start-time\">21:00</div><div class=\"bd-end-time\">22:00</div>"
                 "<div class=\"views-field-title\"><a href=\"/p\">@</a></div>",
                 "<h3><span>Prima Love</span></h3>"),
    "tv-kino": ("<p>Kino Svět</p>", "<div class=\"program\"><span class=\"time\">21:00</span>"
                "<a href=\"/f\">x</a><h2>@</h2>", "<div id=\"calendar\">"),
    "tv-natgeo": ("<p>National Geographic</p>DNES", "<li class=\"ScheduleDayHour\">9:00<a href=\"/p\">"
                  "</a><li class=\"ScheduleDayTitle\" >@</li>", "<li class=\"NatGeoNetwork\">"),
    "tv-spektrum": ("<title>TelevizeSpektrum</title><h2>Sobota 12 prosince</h2><table><tr><th>Čas"
                    "</th></tr>", "<tr><td>21:00</td><td><a href=\"x?ScheduleId=1\">@</a></td></tr>",
                    "</table>"),
    "synopsis": ("<div class=\"textcontent\">", "<p>@</p>", "</div>"),
    "forecast": ("<span>Jak bylo</span>", "<div title=\"12. 12. Jasno @\"><strong>3</strong>°C</div>"
                 "<div title=\"13. 12. Jasno\"><strong>3</strong>°C</div>", "<div title=\"14. 12. "
                 "Jasno\"><strong>3</strong>°C</div><div id=\"kalendar-bottom\"></div>"),
    "departures": ("<h2>Odjezdy ze zastávky Grohova</h2><table>", "<tr valign=\"top\"><td>@</td>"
                   "<td>21:40</td><td>12</td><td>tram.gif</td></tr>", "</table>"),
    "journeys": ("<table>", "<tr valign=\"top\" id=\"spojeni\"><td>@</td></tr>", "</table>"),
    "leaflet-chapters": ("<span>Obsah letáku</span><ul>", "<li><a href=\"#kapitola\">@</a></li>",
                         "</ul></div>"),
    "leaflet-goods": ("<h2>Platnost od 9. 12. do 15. 12.</h2>",
                      "<div class=\" product-preview \"><h3>@</h3></div>", ""),
}
key = "tv-ct" if reader == "overview" else reader
with open(path, "wb") as out:
    fill(out, *pages[key])
PY
}

run() { # READER ARGS...: one line of the table
    local reader=$1 shape=$2
    shift 2
    local bytes out before peak
    bytes=$(stat -c %s "$scratch/www/page.html")
    out=$(HLASOVNIK_FIXED_TIME="2026-12-12 21:30" "$build/bench/reader_memory" "$scratch/program" "$@")
    read -r _ before peak result <<<"$out"
    awk -v r="$reader" -v s="$shape" -v b="$bytes" -v p="$peak" -v o="$before" -v res="$result" \
        'BEGIN { printf "%-17s %-5s page %7.1f MB  peak %7.1f MB  %5.2f x page  (%s)\n", r, s,
                 b / 1048576, (p - o) / 1024, (p - o) * 1024 / b, res }'
}

sleep 1
for reader in $readers; do
    for shape in cell rows; do
        page "$reader" "$shape"
        case $reader in
        tv-ct | overview) # the page of the five Czech Television channels; the viewer reads
            # all ten channels, the other sites without a page
            rm -rf "$scratch/www/program" "$scratch/www/cz" "$scratch/www/Program.aspx"
            mkdir -p "$scratch/www/tv-program"
            ln -sf "$scratch/www/page.html" "$scratch/www/tv-program/index.html"
            printf '[Web]\r\nCasStahovani=300\r\n' >"$scratch/program/Servery.ini"
            for key in CeskaTelevize PrimaZoom KinoSvet NationalGeographic Spektrum SpektrumHome; do
                printf '%s=%s\r\n' "$key" "$base" >>"$scratch/program/Servery.ini"
            done
            if [ "$reader" = tv-ct ]; then run "$reader" "$shape" tv 0; else run "$reader" "$shape" overview; fi
            ;;
        tv-prima | tv-kino | tv-natgeo | tv-spektrum)
            declare -A channel=([tv-prima]=5 [tv-kino]=6 [tv-natgeo]=7 [tv-spektrum]=8)
            declare -A path=([tv-prima]=program/index.html [tv-kino]=program/index.html
                [tv-natgeo]=cz/program/ngc [tv-spektrum]=Program.aspx)
            mkdir -p "$(dirname "$scratch/www/${path[$reader]}")"
            ln -sf "$scratch/www/page.html" "$scratch/www/${path[$reader]}"
            printf '[Web]\r\nCasStahovani=300\r\nPrimaZoom=%s\r\nKinoSvet=%s\r\nNationalGeographic=%s\r\nSpektrum=%s\r\n' \
                "$base" "$base" "$base" "$base" >"$scratch/program/Servery.ini"
            run "$reader" "$shape" tv "${channel[$reader]}"
            ;;
        synopsis)
            printf '[Web]\r\nCasStahovani=300\r\n' >"$scratch/program/Servery.ini"
            run "$reader" "$shape" synopsis 0 "$base/page.html"
            ;;
        forecast)
            printf '[Web]\r\nCasStahovani=300\r\nPredpoved=%s\r\n' "$base/fc" >"$scratch/program/Servery.ini"
            mkdir -p "$scratch/www/fc"
            ln -sf "$scratch/www/page.html" "$scratch/www/fc/index.html"
            run "$reader" "$shape" forecast
            ;;
        departures | journeys)
            printf '[Web]\r\nCasStahovani=300\r\n' >"$scratch/program/Servery.ini"
            run "$reader" "$shape" "$reader" "$base/page.html"
            ;;
        leaflet-chapters | leaflet-goods)
            printf '[Web]\r\nCasStahovani=300\r\nLetaky=%s\r\n' "$base/letak" >"$scratch/program/Servery.ini"
            # This week's leaflet (week 50 of 2026) and each of its chapters (the server ignores
            # the query) are the page.
            mkdir -p "$scratch/www/letak/aktualni-letaky"
            ln -sf "$scratch/www/page.html" "$scratch/www/letak/aktualni-letaky/supermarket-50-2026"
            run "$reader" "$shape" "$reader" 0
            ;;
        esac
    done
done
