#!/usr/bin/env bash
# Starts a private MariaDB server for the tests: a fresh data folder inside FOLDER, loopback only,
# on a free port with its own socket, as the current user. Writes FOLDER/server.env with the
# connection values (HL_MARIADB_HOST, _PORT, _USER, _PASSWORD, _DATABASE, _SOCKET) and its data
# folder (HL_MARIADB_DATADIR).
# Usage: start.sh FOLDER
set -euo pipefail

dir=${1:?usage: start.sh FOLDER}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

# A server left running by an interrupted run goes first.
bash "$here/stop.sh" "$dir" || true
rm -rf "$dir/data" "$dir/server.env"

find_program() {
    local name
    for name in "$@"; do
        if command -v "$name" >/dev/null 2>&1; then command -v "$name"; return 0; fi
        for d in /usr/sbin /usr/local/sbin /usr/bin; do
            if [ -x "$d/$name" ]; then echo "$d/$name"; return 0; fi
        done
    done
    echo "start.sh: none of $* found (is mariadb-server installed?)" >&2
    return 1
}
server=$(find_program mariadbd mysqld)
install_db=$(find_program mariadb-install-db mysql_install_db)
client=$(find_program mariadb mysql)
admin=$(find_program mariadb-admin mysqladmin)

user=$(id -un)
password=hl-test-heslo
socket="$dir/mysqld.sock"
# A Unix socket path has room for about 100 bytes.
if [ ${#socket} -gt 100 ]; then socket=$(mktemp -u /tmp/hl-mariadb-XXXXXXXX.sock); fi

"$install_db" --no-defaults --datadir="$dir/data" --user="$user" \
    --auth-root-authentication-method=normal --skip-test-db --innodb-log-file-size=8M \
    --innodb-use-native-aio=0 \
    >"$dir/install.log" 2>&1 || { cat "$dir/install.log" >&2; exit 1; }

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

started=
for _ in $(seq 1 20); do
    port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
    port_in_use "$port" && continue
    rm -f "$dir/mariadbd.err"
    setsid "$server" --no-defaults --datadir="$dir/data" --socket="$socket" --port="$port" \
        --bind-address=127.0.0.1 --pid-file="$dir/mariadbd.pid" --log-error="$dir/mariadbd.err" \
        --user="$user" --skip-name-resolve --skip-log-bin --performance-schema=OFF \
        --innodb-buffer-pool-size=32M --innodb-log-file-size=8M --innodb-flush-log-at-trx-commit=0 \
        --innodb-use-native-aio=0 --max-connections=60 \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
        </dev/null >"$dir/mariadbd.out" 2>&1 &
    pid=$!
    echo "$pid" >"$dir/server.pid"
    echo "$socket" >"$dir/server.socket"
    for _ in $(seq 1 300); do
        if "$admin" --no-defaults -uroot --socket="$socket" ping >/dev/null 2>&1; then
            started=1
            break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$started" ] && break
    # Another program took the port first: try another one.
    if grep -q -i "bind on tcp/ip port\|address already in use" "$dir/mariadbd.err" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        continue
    fi
    echo "start.sh: the server did not start" >&2
    cat "$dir/mariadbd.err" >&2 || true
    kill "$pid" 2>/dev/null || true
    exit 1
done
[ -n "$started" ] || { echo "start.sh: no free port found" >&2; exit 1; }

"$client" --no-defaults -uroot --socket="$socket" <<SQL
DELETE FROM mysql.global_priv WHERE User = '';
FLUSH PRIVILEGES;
CREATE USER 'hl'@'%' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'hl'@'%';
CREATE DATABASE hl_test CHARACTER SET utf8mb4;
CREATE DATABASE hl_bench CHARACTER SET utf8mb4;
SQL

cat >"$dir/server.env.tmp" <<ENV
HL_MARIADB_HOST=127.0.0.1
HL_MARIADB_PORT=$port
HL_MARIADB_USER=hl
HL_MARIADB_PASSWORD=$password
HL_MARIADB_DATABASE=hl_test
HL_MARIADB_SOCKET=$socket
HL_MARIADB_DATADIR=$dir/data
ENV
mv "$dir/server.env.tmp" "$dir/server.env"
echo "MariaDB test server on 127.0.0.1:$port (pid $pid, data in $dir/data)"
