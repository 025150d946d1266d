#!/usr/bin/env bash
# Makes the data folder that every demo start copies for its MariaDB server: the system tables
# only (the sample databases are made at each start, dated to its day). Made once at build time,
# it spares each start the several seconds of mariadb-install-db.
# Usage: make_template.sh INSTALL_DB OUT_FOLDER
set -euo pipefail
install_db=${1:?usage: make_template.sh INSTALL_DB OUT_FOLDER}
out=${2:?usage: make_template.sh INSTALL_DB OUT_FOLDER}
new="$out.new"
rm -rf "$new" "$new.log"
# The InnoDB settings must be those the demo starts the server with (demo_database.cpp).
if ! "$install_db" --no-defaults --datadir="$new" --user="$(id -un)" \
    --auth-root-authentication-method=normal --skip-test-db --innodb-log-file-size=8M \
    --innodb-use-native-aio=0 >"$new.log" 2>&1; then
    cat "$new.log" >&2
    rm -rf "$new" "$new.log"
    exit 1
fi
rm -rf "$out" "$new.log"
mv "$new" "$out"
