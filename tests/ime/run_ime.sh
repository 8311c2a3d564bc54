#!/usr/bin/env bash
# Runs the real-input-method test: its own X server, D-Bus session and IBus,
# all as an unprivileged user, since Mozc's server refuses to run as root.
# Usage: run_ime.sh PROGRAM [OUT]
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
program=$(readlink -f "$1")
# The output folder is made first: readlink -f fails on a path whose parent
# does not exist yet.
mkdir -p "${2:-.}"
out=$(readlink -f "${2:-.}")

# Everything the session needs is copied where the unprivileged user can read
# it: the build and the sources may sit in a folder only root may enter.
base=$(mktemp -d /tmp/temarik-ime.XXXXXX)
trap 'rm -rf "$base"' EXIT
mkdir -p "$base/home" "$base/run" "$base/out"
cp "$program" "$base/temarik"
cp "$here/japanese_session.sh" "$here/ime_e2e.py" "$here/ibus_typing.py" \
    "$here/../e2e/drill_window.py" "$here/../e2e/row_reading.py" "$base/"
chmod 755 "$base"
chmod 700 "$base/run"

session=(env -i PATH=/usr/bin:/bin HOME="$base/home" XDG_RUNTIME_DIR="$base/run" LANG=C.UTF-8
    "$base/japanese_session.sh" "$base/ime_e2e.py" "$base/temarik" "$base/out")
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$base/home" "$base/run" "$base/out"
    mkdir -p -m 1777 /tmp/.X11-unix
    session=(runuser -u nobody -- "${session[@]}")
    # A process namespace of its own where the machine allows one: whatever
    # the session leaves running, such as an engine's server, ends with it.
    if unshare --pid --fork --kill-child --mount-proc true 2>/dev/null; then
        session=(unshare --pid --fork --kill-child --mount-proc "${session[@]}")
    fi
fi
status=0
"${session[@]}" || status=$?
cp -r "$base/out/." "$out/" 2>/dev/null || true
exit "$status"
