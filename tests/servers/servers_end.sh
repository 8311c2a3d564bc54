#!/usr/bin/env bash
# Every server a suite starts ends with it (script/lib/own-processes.py): a
# fake suite starts a site server the way Playwright starts its webServer,
# detached in a session of its own where a process-group kill cannot reach
# it, and the suite is then interrupted as script/repeat stops its load (TERM
# to its group), as Ctrl+C stops it (INT), or ends by itself. Afterwards the
# server's process is gone and its port is free.
# Usage: servers_end.sh
set -euo pipefail
root=$(readlink -f "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*"
    exit 1
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
serving() { python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1)' "$1" 2>/dev/null; }

# The fake suite: its server detached, its pid in FILE, then waits (or ends
# at once with "ends").
# It waits in the wait builtin, which a trapped signal ends at once: a
# signal that reached a foreground sleep between its fork and its exec, as
# it can on a busy machine, would be lost, and the suite would sleep on.
if [ "${1:-}" = suite ]; then
    trap 'exit 0' INT TERM
    setsid python3 -m http.server --bind 127.0.0.1 --directory "$work" "$2" >/dev/null 2>&1 &
    echo $! >"$3"
    for _ in $(seq 300); do serving "$2" && break; sleep 0.1; done
    serving "$2" && touch "$3.up"
    [ "$4" = ends ] && exit 0
    sleep 600 &
    wait
    exit 0
fi

# How the suite ends: a signal to its process group, or none. "ignoring"
# is INT to a suite started where SIGINT was ignored, as it is for a
# background job of a shell without job control (a CI runner's): the
# command must still start with INT at its default, or it sleeps on.
ignoring_int() {
    python3 -c 'import os, signal, sys
signal.signal(signal.SIGINT, signal.SIG_IGN)
os.execvp(sys.argv[1], sys.argv[1:])' "$@"
}
for ending in TERM INT ignoring ends; do
    port=$(free_port)
    pidfile=$work/server-$ending
    starter=()
    [ "$ending" != ignoring ] || starter=(ignoring_int)
    set -m
    "${starter[@]}" "$root/script/lib/own-processes.py" "$0" suite "$port" "$pidfile" "$ending" &
    suite=$!
    set +m
    for _ in $(seq 300); do [ -e "$pidfile.up" ] && break; sleep 0.1; done
    [ -e "$pidfile.up" ] || fail "the fake suite's server did not serve on port $port"
    server=$(cat "$pidfile")
    signal=$ending
    [ "$ending" != ignoring ] || signal=INT
    [ "$ending" = ends ] || kill -"$signal" -- "-$suite"
    wait "$suite" || true
    if kill -0 "$server" 2>/dev/null; then
        kill "$server"
        fail "the site server ($server) outlived its suite ($ending)"
    fi
    ! serving "$port" || fail "port $port still serves after the suite ($ending)"
    echo "PASS: the suite's detached server ended with it ($ending)"
done
