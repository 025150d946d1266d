#!/usr/bin/env bash
# Builds the sound sets from the word list, one set per Czech voice: every snippet spoken by the
# voice, then brought by the finisher to the set's rate as 16-bit mono PCM WAV with the plain
# 44-byte header, at one loudness, with at most 15 ms of silence before and after it. The
# signals ("konec.wav", "chyba.wav", "fanfara.wav") are the same sox tones in every set, in its
# format. Each set gets "hlas.txt", naming the synthesiser and voice that spoke it, so that the
# program can speak a free text in the same voice.
#
# Usage: make_soundset.sh [-j JOBS] WORDLIST.tsv WAV_FOLDER FINISHER VOICE...
#   WORDLIST.tsv: a header line, then "file name<TAB>Czech words (UTF-8)<TAB>note" per line.
#   FINISHER: the soundset_finish program.
#   VOICE: FOLDER=espeak-ng:VOICE (made at 22 050 Hz) or FOLDER=festival:VOICE (at the voice's
#   own rate), e.g. acapela=espeak-ng:cs dita=festival:czech_dita
# All snippets of all voices are spoken in parallel, JOBS at a time (default: the processors).
# A set that cannot be made keeps its previous folder; the espeak-ng set failing fails the run.
set -euo pipefail

readonly ESPEAK_RATE=22050
readonly ESPEAK_SPEED=150
readonly SIGNALS=(konec.wav chyba.wav fanfara.wav)

# The signals, made from tones at the set's rate.
make_signal() {
    local out=$1 name=$2 rate=$3 work
    local format=(-t wav -e signed-integer -b 16 -c 1 -r "$rate")
    work=$(mktemp -d -p "$scratch")
    case "$name" in
    konec.wav) # a soft falling end tone
        sox -V1 -n "${format[@]}" "$work/s.wav" synth 0.45 sine 880-660 fade q 0.03 0.45 0.3 vol 0.35 ;;
    chyba.wav) # a low error buzz, twice
        sox -V1 -n "${format[@]}" "$work/a.wav" synth 0.22 square 150 vol 0.25 fade t 0.01 0.22 0.03
        sox -V1 -n "${format[@]}" "$work/gap.wav" trim 0 0.08
        sox -V1 "$work/a.wav" "$work/gap.wav" "$work/a.wav" "${format[@]}" "$work/s.wav" ;;
    fanfara.wav) # a short rising fanfare: three quick notes and a held one
        local n=0 f parts=()
        for f in 523 659 784; do
            sox -V1 -n "${format[@]}" "$work/n$n.wav" synth 0.12 triangle "$f" vol 0.4 fade t 0.005 0.12 0.02
            parts+=("$work/n$n.wav")
            n=$((n + 1))
        done
        sox -V1 -n "${format[@]}" "$work/n3.wav" synth 0.4 triangle 1047 vol 0.4 fade t 0.005 0.4 0.25
        sox -V1 "${parts[@]}" "$work/n3.wav" "${format[@]}" "$work/s.wav" ;;
    *) echo "unknown signal $name" >&2; return 1 ;;
    esac
    mv -f "$work/s.wav" "$out/$name"
    rm -rf "$work"
}

# The text with the backslashes and quotes of a Scheme string literal escaped, into $escaped.
scheme_escape() {
    escaped=${1//\\/\\\\}
    escaped=${escaped//\"/\\\"}
}

# One job of the parallel step, its fields separated by tabs:
#   espeak RAW NAME WORDS VOICE  - one snippet spoken by espeak-ng
#   festival RAW LIST VOICE      - every snippet of the list spoken by one Festival process
run_job() {
    local kind raw name words voice list script escaped
    IFS=$'\t' read -r kind raw name words voice <<<"$1"
    case "$kind" in
    espeak)
        espeak-ng -v "$voice" -s "$ESPEAK_SPEED" -w "$raw/$name" -- "$words" ;;
    festival)
        # Festival reads ISO-8859-2: its Czech voices spell UTF-8 text out letter by letter.
        # The files are written in the raw folder under their plain ASCII names.
        list=$name voice=$words
        script="$raw.scm"
        {
            printf '(voice_%s)\n' "$voice"
            while IFS=$'\t' read -r name words; do
                scheme_escape "$words"
                printf '(utt.save.wave (utt.synth (Utterance Text "%s")) "%s" (quote riff))\n' \
                    "$escaped" "$name"
            done <"$list"
        } | iconv -f UTF-8 -t ISO-8859-2 >"$script"
        (cd "$raw" && festival --batch "$script" </dev/null >"$raw.log" 2>&1) ||
            { cat "$raw.log" >&2; return 1; } ;;
    *) echo "unknown job $kind" >&2; return 1 ;;
    esac
}

# Makes the set FOLDER of the voice from its raw snippets: finishes them, adds the signals and the
# voice file, checks one format throughout, and puts the set in the place of the old one.
finish_set() {
    local wav=$1 finisher=$2 folder=$3 synthesiser=$4 voice=$5 rate=$6 list=$7
    local raw="$scratch/$folder.raw" out="$wav/.$folder.new" name report
    rm -rf "$out"
    mkdir -p "$out"
    while IFS=$'\t' read -r name _; do
        [[ -s $raw/$name ]] || { echo "$folder: $name was not spoken" >&2; return 1; }
    done <"$list"
    report=$("$finisher" "$rate" "$raw" "$out") || return 1
    rate=$(od -An -t u4 -j 24 -N 4 "$out/0.wav" | tr -d ' ')
    for name in "${SIGNALS[@]}"; do make_signal "$out" "$name" "$rate"; done
    {
        echo "# The voice that spoke this set; the program speaks free texts with it."
        echo "program=$synthesiser"
        echo "hlas=$voice"
        [[ $synthesiser != espeak-ng ]] || echo "rychlost=$ESPEAK_SPEED"
    } >"$out/hlas.txt"
    # Every sound: a canonical PCM WAV in the format of "0.wav".
    "$finisher" --check "$out" || return 1
    rm -rf "${wav:?}/$folder"
    mv "$out" "$wav/$folder"
    echo "sound set $folder ($synthesiser $voice): $(ls "$wav/$folder" | wc -l) files; $report"
}

if [[ ${1:-} == --job ]]; then
    run_job "$2"
    exit
fi
if [[ ${1:-} == --finish ]]; then
    # A set that cannot be made keeps the previous one; only the default set is a must.
    shift
    finish_set "$@" && exit
    echo "warning: the sound set $3 was not made; a previous one stays" >&2
    rm -rf "$1/.$3.new"
    [[ $4 != espeak-ng ]]
    exit
fi

jobs=$(nproc)
if [[ ${1:-} == -j ]]; then
    jobs=$2
    shift 2
fi
[[ $# -ge 4 ]] || { echo "usage: $0 [-j JOBS] WORDLIST.tsv WAV_FOLDER FINISHER VOICE..." >&2; exit 2; }
list_file=$1 wav=$2 finisher=$3
shift 3
mkdir -p "$wav"
scratch=$(mktemp -d)
export scratch
trap 'rm -rf "$scratch"' EXIT

# The spoken snippets: "name<TAB>words", the signals without words left out.
list="$scratch/words.tsv"
# (Split by hand: "read" with a tab in IFS would take two tabs for one and a note for words.)
tail -n +2 "$list_file" | tr -d '\r' | while IFS= read -r line; do
    name=${line%%$'\t'*} words=
    [[ $line != *$'\t'* ]] || { words=${line#*$'\t'}; words=${words%%$'\t'*}; }
    [[ -n $name ]] || continue
    if [[ -z $words ]]; then
        [[ " ${SIGNALS[*]} " == *" $name "* ]] && continue
        echo "no words for $name" >&2
        exit 1
    fi
    printf '%s\t%s\n' "$name" "$words"
done >"$list"

# Every snippet of every voice in one pool of jobs, the long Festival runs first.
folders=() synthesisers=() voices=()
: >"$scratch/jobs"
: >"$scratch/espeak-jobs"
for spec in "$@"; do
    folder=${spec%%=*} rest=${spec#*=}
    synthesiser=${rest%%:*} voice=${rest#*:}
    raw="$scratch/$folder.raw"
    mkdir -p "$raw"
    folders+=("$folder") synthesisers+=("$synthesiser") voices+=("$voice")
    case "$synthesiser" in
    espeak-ng)
        while IFS=$'\t' read -r name words; do
            printf 'espeak\t%s\t%s\t%s\t%s\0' "$raw" "$name" "$words" "$voice"
        done <"$list" >>"$scratch/espeak-jobs" ;;
    festival)
        printf 'festival\t%s\t%s\t%s\0' "$raw" "$list" "$voice" >>"$scratch/jobs" ;;
    *) echo "unknown synthesiser in $spec" >&2; exit 2 ;;
    esac
done
cat "$scratch/espeak-jobs" >>"$scratch/jobs"
xargs -0 -n 1 -P "$jobs" bash "$0" --job <"$scratch/jobs" || true

# The sets are finished in parallel too.
for i in "${!folders[@]}"; do
    rate=0
    [[ ${synthesisers[i]} != espeak-ng ]] || rate=$ESPEAK_RATE
    printf '%s\0' "$wav" "$finisher" "${folders[i]}" "${synthesisers[i]}" "${voices[i]}" "$rate" \
        "$list"
done | xargs -0 -n 7 -P "$jobs" bash "$0" --finish
