#!/usr/bin/env bash
# Runs the end-to-end test inside its own X server and D-Bus session.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
program=$(readlink -f "$1")
out=$(readlink -f "${2:-.}")
mkdir -p "$out"
export XDG_RUNTIME_DIR=$(mktemp -d)
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
exec xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" \
    dbus-run-session -- /usr/bin/python3 "$here/drill_e2e.py" "$program" "$out"
