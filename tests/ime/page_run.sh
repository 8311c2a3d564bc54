#!/usr/bin/env bash
# Runs the web page's real-input-method test in one browser: its own X
# server, D-Bus session, IBus and the browser's normal window, all as an
# unprivileged user, since Mozc's server refuses to run as root and
# Chromium's sandbox wants a user of its own.
# Usage: page_run.sh chromium|firefox|webkitgtk SITE [OUT]
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
browser=$1
site=$(readlink -f "$2")
# The output folder is made first: readlink -f fails on a path whose parent
# does not exist yet.
mkdir -p "${3:-.}"
out=$(readlink -f "${3:-.}")

# Everything the session needs is copied where the unprivileged user can read
# it: the build and the sources may sit in a folder only root may enter.
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
mkdir -p "$base/home" "$base/run" "$base/out"
cp -r "$site" "$base/site"
cp "$here/japanese_session.sh" "$here/page_e2e.py" "$here/ibus_typing.py" \
    "$here/../e2e/row_reading.py" "$here/../e2e/site_server.py" \
    "$here/../e2e/printed_sheet.py" "$base/"
chmod -R a+rX "$base"
chmod 700 "$base/run"

session=(env -i PATH=/usr/bin:/bin HOME="$base/home" XDG_RUNTIME_DIR="$base/run" LANG=C.UTF-8
    "$base/japanese_session.sh" "$base/page_e2e.py" "$browser" "$base/site" "$base/out")
status=0
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$base/home" "$base/run" "$base/out"
    # A process namespace of its own: whatever the session leaves running,
    # such as an engine's server, ends with it.
    unshare --pid --fork --kill-child --mount-proc runuser -u nobody -- "${session[@]}" ||
        status=$?
else
    "${session[@]}" || status=$?
fi
cp -r "$base/out/." "$out/" 2>/dev/null || true
exit "$status"
