#!/usr/bin/env bash
# Signs a folder ready for upload as a program update. Writes into the folder:
#   update.sha256      the SHA-256 of every file of the folder, as sha256sum writes it
#   update.sha256.sig  the Ed25519 signature (64 bytes) of the list's exact bytes
# The program accepts the update only when both verify against the public key update.pub of its
# program folder and every file it downloads matches its line.
#
# Usage: tools/update/sign_update.sh PRIVATE_KEY FOLDER
#   PRIVATE_KEY  the Ed25519 private key (PEM), as `openssl genpkey -algorithm ed25519` writes it
#   FOLDER       the folder to upload: update.ini, update.dat and the program's files
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "Použití: $0 SOUKROMÝ_KLÍČ SLOŽKA" >&2
    exit 2
fi
if [ ! -f "$1" ]; then
    echo "Soukromý klíč $1 neexistuje." >&2
    exit 1
fi
if [ ! -d "$2" ]; then
    echo "Složka $2 neexistuje." >&2
    exit 1
fi
key=$(realpath -- "$1")
cd -- "$2"

# The files of the folder itself (no sub-folders, no links), the list and its signature aside.
mapfile -d '' files < <(find . -maxdepth 1 -type f ! -name update.sha256 \
    ! -name update.sha256.sig ! -name '.update.sha256.*' -printf '%P\0' | LC_ALL=C sort -z)
if [ ${#files[@]} -eq 0 ]; then
    echo "Složka $2 neobsahuje žádné soubory." >&2
    exit 1
fi
for name in "${files[@]}"; do
    # sha256sum would write such a name in an escaped form that the program does not take.
    case $name in
    *$'\n'* | *$'\r'* | *\\*)
        echo "Jméno souboru „$name“ nelze zapsat do seznamu: přejmenujte ho." >&2
        exit 1
        ;;
    esac
done

list=$(mktemp .update.sha256.XXXXXX)
public=$(mktemp .update.sha256.XXXXXX)
trap 'rm -f -- "$list" "$list.sig" "$public"' EXIT
sha256sum -- "${files[@]}" >"$list"
openssl pkeyutl -sign -rawin -inkey "$key" -in "$list" -out "$list.sig"
# Checked with the key's public half before anything is put in place.
openssl pkey -in "$key" -pubout -out "$public"
openssl pkeyutl -verify -rawin -pubin -inkey "$public" -in "$list" -sigfile "$list.sig" >/dev/null
fingerprint=$(openssl pkey -pubin -in "$public" -outform DER | sha256sum | cut -d' ' -f1)
mv -f -- "$list" update.sha256
mv -f -- "$list.sig" update.sha256.sig
chmod 644 update.sha256 update.sha256.sig

echo "Podepsaných souborů: ${#files[@]} (složka $2)."
echo "Otisk klíče (SHA-256): $(echo "$fingerprint" | sed 's/..../& /g; s/ $//')"
