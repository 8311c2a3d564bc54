#!/usr/bin/env bash
# Runs an end-to-end test script inside its own X server and D-Bus session.
# Usage: run_e2e.sh SCRIPT PROGRAM [OUT]
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
script=$here/$1
program=$(readlink -f "$2")
out=$(readlink -f "${3:-.}")
mkdir -p "$out"
exec "$here/../../script/with-display" dbus-run-session -- /usr/bin/python3 "$script" "$program" "$out"
