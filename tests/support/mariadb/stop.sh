#!/usr/bin/env bash
# Stops the private test server that start.sh started in FOLDER and removes its data.
# Usage: stop.sh FOLDER
set -uo pipefail

dir=${1:?usage: stop.sh FOLDER}
[ -d "$dir" ] || exit 0
pid=$(cat "$dir/server.pid" 2>/dev/null || true)
socket=$(cat "$dir/server.socket" 2>/dev/null || true)

# Only the process this folder started, and only while it is still a MariaDB server.
if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    case "$(cat "/proc/$pid/comm" 2>/dev/null)" in
    mariadbd | mysqld)
        kill -TERM "$pid" 2>/dev/null
        for _ in $(seq 1 200); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
        ;;
    esac
fi
rm -f "$dir/server.pid" "$dir/server.socket" "$dir/server.env"
case "$socket" in /tmp/hl-mariadb-*) rm -f "$socket" "$socket.lock" ;; esac
rm -rf "$dir/data"
exit 0
