#!/usr/bin/env bash
# X screens of the suite side by side, as several runs of script/test on one
# machine start them: each way the suite starts an X server, beside a screen
# that is already in use, must leave that screen's socket alone. An Xvfb
# started with -displayfd keeps no lock file; it takes the first number whose
# abstract socket is free and replaces the socket file of that number in
# /tmp/.X11-unix. Abstract sockets belong to a network namespace, so a server
# started inside one of its own sees none of the others: it took :0's file
# from the screen there, and removed it as it ended. Clients that reach X
# through the file, as WebKitGTK's sandboxed web processes do from their own
# network namespace, then met the wrong server, or none ("could not connect
# to display").
#
# The test plays in a world of its own (a network namespace and a private
# /tmp/.X11-unix), so that its first screen is :0 whatever the machine runs,
# and it never touches the machine's own screens. Needs root.
# Usage: displays_side_by_side.sh
set -euo pipefail
self=$(readlink -f "$0")
root=$(readlink -f "$(dirname "$self")/../..")
mark=_TEMARIK_SCREEN

# Fails with what the screens' programs wrote.
fail() {
    echo "FAIL: $*"
    [ -z "${work:-}" ] || tail -n 20 "$work"/*.log
    exit 1
}

# Waits up to 30 s for a file to appear.
wait_for_file() {
    for _ in $(seq 300); do
        [ -e "$1" ] && return 0
        sleep 0.1
    done
    fail "timed out waiting for $2"
}

# The mark on the root window of DISPLAY, read by a client that can reach the
# server only through its socket file: from a network namespace of its own,
# as WebKitGTK's web processes are.
mark_through_file() {
    unshare --net xprop -display "$1" -root "$mark" 2>&1 | sed -n 's/.* = "\(.*\)"$/\1/p'
}

# One screen's client: keeps a connection open (a server with no client left
# resets, and forgets its root window's properties), marks the root window
# with NAME, says it is up in DIR, waits to be let go, and writes the mark
# its own DISPLAY shows.
screen() {
    local name=$1 dir=$2
    xprop -root -spy "$mark" >"$dir/spy" 2>&1 &
    local spy=$!
    for _ in $(seq 300); do
        [ ! -s "$dir/spy" ] || break
        sleep 0.1
    done
    [ -s "$dir/spy" ] || fail "the screen's first client did not connect"
    xprop -root -f "$mark" 8s -set "$mark" "$name"
    echo "$DISPLAY" >"$dir/display.new" && mv "$dir/display.new" "$dir/display"
    wait_for_file "$dir/go" "the let-go"
    xprop -root "$mark" | sed -n 's/.* = "\(.*\)"$/\1/p' >"$dir/own"
    kill "$spy"
}

case ${1:-} in
screen)
    shift
    screen "$@"
    exit
    ;;
"")
    if [ -z "${TEMARIK_DISPLAYS_WORLD:-}" ]; then
        if [ "$(id -u)" -ne 0 ] || ! unshare --net --mount true 2>/dev/null; then
            echo "SKIP: needs root, for namespaces of its own"
            exit 77
        fi
        exec env TEMARIK_DISPLAYS_WORLD=1 unshare --net --mount --propagation private "$self"
    fi
    ;;
*)
    echo "usage: $0" >&2
    exit 2
    ;;
esac

mount -t tmpfs -o mode=1777 temarik-x11 /tmp/.X11-unix
ip link set lo up
work=$(mktemp -d)
trap 'for dir in "$work"/*/; do touch "$dir/go"; done; wait; rm -rf "$work"' EXIT

# The screen in use: the first, so :0, the number a server that sees no
# other would take.
mkdir "$work/victim"
"$root/script/with-display" "$self" screen victim "$work/victim" >"$work/victim.log" 2>&1 &
wait_for_file "$work/victim/display" "the first screen"
victim=$(cat "$work/victim/display")
[ "$victim" = :0 ] || fail "the first screen in a world of its own is $victim, not :0"
socket=/tmp/.X11-unix/X0
inode=$(stat -c %i "$socket")

# Checks that the first screen still owns its socket file, and that a client
# through the file reaches it.
victim_intact() {
    [ -S "$socket" ] || fail "$1: $socket is gone"
    [ "$(stat -c %i "$socket")" = "$inode" ] || fail "$1: $socket was taken by another server"
    local seen
    seen=$(mark_through_file "$victim")
    [ "$seen" = victim ] || fail "$1: a client through $socket found ${seen:-no screen}, not the first"
}
victim_intact "before any other screen"

# Each way the suite starts a screen, running "screen step DIR" on it.
beside_with_display() { "$root/script/with-display" "$self" screen step "$1"; }
beside_orca() { unshare --pid --fork --mount-proc "$root/script/with-display" "$self" screen step "$1"; }
beside_offline() { "$root/script/offline" "$self" screen step "$1"; }
# As tests/ime/run_ime.sh starts its session: as nobody, in a process
# namespace, with a server of the session's own.
beside_input_method() {
    mkdir -m 700 "$1/run"
    chmod 755 "$(dirname "$1")" && chmod 777 "$1"
    chown nobody "$1/run"
    # nobody may not read the sources where they stand (a clone in a
    # private temporary folder): the session and this script are copied to
    # where it can, as the input-method rounds copy theirs.
    cp "$root/tests/ime/japanese_session.sh" "$self" "$1/"
    chmod 755 "$1/japanese_session.sh" "$1/$(basename "$self")"
    XDG_RUNTIME_DIR=$1/run unshare --pid --fork --kill-child --mount-proc runuser -u nobody -- \
        "$1/japanese_session.sh" -c \
        'import subprocess, sys; sys.exit(subprocess.call(sys.argv[1:]))' \
        "$1/$(basename "$self")" screen step "$1"
}
cases=(
    "a second screen (script/with-display)" beside_with_display
    "a screen in a process namespace, as the Orca rounds start theirs" beside_orca
    "a screen for a run with no network (script/offline), as the teachers' files are opened"
    beside_offline
    "the input-method session's screen, as nobody (tests/ime/japanese_session.sh)"
    beside_input_method
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
    name=${cases[i]}
    dir=$work/step-$i
    mkdir "$dir"
    "${cases[i + 1]}" "$dir" >"$dir.log" 2>&1 &
    step=$!
    wait_for_file "$dir/display" "$name"
    victim_intact "beside $name"
    touch "$dir/go"
    status=0
    wait "$step" || status=$?
    ((status == 0)) || { cat "$dir.log"; fail "$name ended with $status"; }
    [ "$(cat "$dir/own")" = step ] || fail "$name: its own client found $(cat "$dir/own"), not its screen"
    victim_intact "after $name ended"
    echo "PASS: $name ($(cat "$dir/display")) beside the first screen ($victim)"
done
