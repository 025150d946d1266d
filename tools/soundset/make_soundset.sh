#!/usr/bin/env bash
# Builds the default sound set from the word list: every snippet spoken by espeak-ng's Czech voice,
# the signals ("konec.wav", "chyba.wav", "fanfara.wav") made as short tones, all written by sox as
# PCM WAV with the plain 44-byte header, 16-bit mono 22 050 Hz (the format of "0.wav").
#
# Usage: make_soundset.sh WORDLIST.tsv OUTPUT_FOLDER
#   WORDLIST.tsv: a header line, then "file name<TAB>Czech words (UTF-8)<TAB>note" per line.
set -euo pipefail

readonly RATE=22050
# Output options of every snippet: 16-bit signed mono at the set's rate, written as WAV.
readonly FORMAT=(-t wav -e signed-integer -b 16 -c 1 -r "$RATE")

# Checks that a file is a canonical PCM WAV: "RIFF…WAVEfmt " with a 16-byte format chunk, the
# "data" chunk at byte 36 and exactly data-size bytes after the header.
check_header() {
    local file=$1 head size data
    head=$(head -c 44 "$file" | od -An -c | tr -d ' \n')
    [[ $head == RIFF*WAVEfmt* ]] || { echo "bad header: $file" >&2; return 1; }
    [[ $(dd if="$file" bs=1 skip=36 count=4 status=none) == data ]] ||
        { echo "other chunks before the samples: $file" >&2; return 1; }
    data=$(od -An -t u4 -j 40 -N 4 "$file" | tr -d ' ')
    size=$(stat -c %s "$file")
    [[ $((data + 44)) -eq $size ]] || { echo "sizes do not match: $file" >&2; return 1; }
}

# One spoken snippet: speaks the words, trims the silence around them and writes the set's format.
speak_one() {
    local out=$1 name=$2 words=$3 work
    work=$(mktemp -d)
    trap 'rm -rf "$work"' RETURN
    espeak-ng -v cs -s 150 -w "$work/voice.wav" -- "$words"
    sox -V1 "$work/voice.wav" "${FORMAT[@]}" "$work/snippet.wav" \
        silence 1 0.02 0.2% fade t 0.005 reverse silence 1 0.02 0.2% fade t 0.02 reverse
    check_header "$work/snippet.wav"
    mv -f "$work/snippet.wav" "$out/$name"
}

# The three signals, made from tones.
make_signal() {
    local out=$1 name=$2 work
    work=$(mktemp -d)
    trap 'rm -rf "$work"' RETURN
    case "$name" in
    konec.wav) # a soft falling end tone
        sox -V1 -n "${FORMAT[@]}" "$work/s.wav" synth 0.45 sine 880-660 fade q 0.03 0.45 0.3 vol 0.35 ;;
    chyba.wav) # a low error buzz, twice
        sox -V1 -n "${FORMAT[@]}" "$work/a.wav" synth 0.22 square 150 vol 0.25 fade t 0.01 0.22 0.03
        sox -V1 -n "${FORMAT[@]}" "$work/gap.wav" trim 0 0.08
        sox -V1 "$work/a.wav" "$work/gap.wav" "$work/a.wav" "${FORMAT[@]}" "$work/s.wav" ;;
    fanfara.wav) # a short rising fanfare: three quick notes and a held one
        local n=0 f parts=()
        for f in 523 659 784; do
            sox -V1 -n "${FORMAT[@]}" "$work/n$n.wav" synth 0.12 triangle "$f" vol 0.4 fade t 0.005 0.12 0.02
            parts+=("$work/n$n.wav")
            n=$((n + 1))
        done
        sox -V1 -n "${FORMAT[@]}" "$work/n3.wav" synth 0.4 triangle 1047 vol 0.4 fade t 0.005 0.4 0.25
        sox -V1 "${parts[@]}" "$work/n3.wav" "${FORMAT[@]}" "$work/s.wav" ;;
    *) echo "unknown signal $name" >&2; return 1 ;;
    esac
    check_header "$work/s.wav"
    mv -f "$work/s.wav" "$out/$name"
}

if [[ ${1:-} == --one ]]; then
    # Worker mode: --one OUTPUT NAME WORDS
    speak_one "$2" "$3" "$4"
    exit
fi
if [[ ${1:-} == --signal ]]; then
    make_signal "$2" "$3"
    exit
fi

[[ $# -eq 2 ]] || { echo "usage: $0 WORDLIST.tsv OUTPUT_FOLDER" >&2; exit 2; }
list=$1
final=$2
# Made in a fresh folder next to the set, which then takes the set's place: no file of an older
# word list stays behind, and a failed run leaves the previous set as it was.
out="$final.new"
rm -rf "$out"
mkdir -p "$out"

signals=(konec.wav chyba.wav fanfara.wav)
jobs=()
while IFS=$'\t' read -r name words _; do
    [[ -n $name ]] || continue
    [[ " ${signals[*]} " == *" $name "* && -z $words ]] && continue
    [[ -n $words ]] || { echo "no words for $name" >&2; exit 1; }
    jobs+=("$name" "$words")
done < <(tail -n +2 "$list" | tr -d '\r')

# Spoken snippets in parallel, two arguments per job; then the signals not spoken from words.
printf '%s\0' "${jobs[@]}" |
    xargs -0 -n 2 -P "$(nproc)" bash "$0" --one "$out"
for name in "${signals[@]}"; do
    if ! grep -q -P "^\Q$name\E\t[^\t]" "$list"; then bash "$0" --signal "$out" "$name"; fi
done

# Every file must share the format of "0.wav" (bytes 8-35 and the "data" id).
for file in "$out"/*; do
    cmp -s -i 8 -n 32 "$out/0.wav" "$file" || { echo "other format than 0.wav: $file" >&2; exit 1; }
done
rm -rf "$final"
mv "$out" "$final"
echo "sound set: $(ls "$final" | wc -l) files in $final"
