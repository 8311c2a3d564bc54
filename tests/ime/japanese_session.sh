#!/usr/bin/env bash
# The unprivileged half of run_ime.sh and page_run.sh: an X server with a
# Japanese keyboard and a D-Bus session, in which the test script runs IBus
# and what it types into.
# Usage: japanese_session.sh SCRIPT ARG...
set -euo pipefail
cd "$XDG_RUNTIME_DIR"

# -noreset: see script/with-display.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>display >Xvfb.log 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 200); do
    [ -s display ] && break
    sleep 0.1
done
[ -s display ] || { echo "FAIL: Xvfb did not start"; cat Xvfb.log; exit 1; }
export DISPLAY=:$(head -1 display)
setxkbmap -model jp106 -layout jp

dbus-run-session -- /usr/bin/python3 "$@"
