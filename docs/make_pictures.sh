#!/usr/bin/env bash
# Makes the README's pictures in docs/ from the demo, under Xvfb at 1920 × 1080: every kind, the
# journey, television and leaflet detail windows, both overview viewers, the settings dialog and
# the kind menu. The program is built as ./run.sh builds it (build/); the clock stands at a
# fixed moment, so that the pictures come out the same each time. Run it again after a change
# that shows: it replaces the pictures.
# Usage: docs/make_pictures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ -z "${HL_PICTURES_UNDER_XVFB:-}" ]; then
    bash scripts/packages.sh pictures
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build
    exec env HL_PICTURES_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

program=$root/build/Hlasovnik/hlasovnik
out=$root/docs
scratch=$(mktemp -d)
pid=
# Ends the program and the viewers it started (they run on by themselves): every process whose
# temporary folder lies in this run's.
stop() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    pid=
    local environ
    for environ in /proc/[0-9]*/environ; do
        if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -q "^TMPDIR=$scratch/tmp/"; then
            environ=${environ#/proc/}
            kill "${environ%/environ}" 2>/dev/null || true
        fi
    done
}
trap 'stop; rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
mkdir "$scratch/tmp"
export XDG_RUNTIME_DIR=$scratch/run TMPDIR=$scratch/tmp QT_QPA_PLATFORM=xcb
# A Wednesday evening in December: the departures of the rush hour, the evening's television.
export HLASOVNIK_FIXED_TIME="2026-12-09 17:40"
export HLASOVNIK_SCREENSHOT=$scratch/canvas.png

# Starts the demo of a kind and waits until it has drawn its picture.
start() {
    stop
    rm -f "$scratch/canvas.png"
    "$program" --demo "$@" >"$scratch/program.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 600); do
        [ -s "$scratch/canvas.png" ] && return 0
        sleep 0.1
    done
    echo "make_pictures.sh: $* drew nothing" >&2
    cat "$scratch/program.log" >&2
    exit 1
}

# The window called $1 (the newest), once it is shown.
window() {
    local id
    for _ in $(seq 1 300); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "make_pictures.sh: no window \"$1\"" >&2
    exit 1
}

key() {
    xdotool key --window "$(window HLASOVNIK)" "$@"
}

# A picture of the window called $1 in docs/$2.png, after $3 seconds for its content.
shoot() {
    local id
    id=$(window "$1")
    sleep "$3"
    import -window "$id" "$out/$2.png"
    echo "docs/$2.png"
}

# The canvas of the kind just drawn in docs/$1.png.
canvas() {
    cp "$scratch/canvas.png" "$out/$1.png"
    echo "docs/$1.png"
}

start; canvas menu
start HODINY; sleep 1; canvas hodiny
start TEPLOTA; canvas teplota
start MHD; canvas mhd
start DOPRAVA 1; canvas doprava
key Down Return; shoot Detail doprava_detail 1
start TELEVIZE 1; canvas televize
key Return; shoot Detail televize_detail 2
start TELEVIZE 1; key Left; shoot "Přehled televize" tv_prohlizec 4
start MARELA; canvas marela
start ALBERT; canvas albert
key Return; shoot Detail albert_detail 3
start ALBERT; key Left; shoot "Leták Albert – přehled" letak_prohlizec 8
start DOMUCTO; canvas domucto
start "Dobrý den, tady Hlasovník"; canvas text
start MHD; key ctrl+Return; shoot "Nastavení" nastaveni 1
stop
