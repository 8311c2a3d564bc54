#!/usr/bin/env bash
# The waiting drill must not use the processor: over five seconds without
# input, with "出題" waiting for a click, its user and system time together may
# grow by at most one clock tick. Counts ticks, not time, so a busy machine
# cannot make it fail.
set -euo pipefail
program=$(readlink -f "$1")
[ -n "${TEMARIK_IN_XVFB:-}" ] ||
    exec "$(dirname "$0")/../../script/with-display" "$0" "$@"
"$program" &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
xdotool search --sync --onlyvisible --name '^Temarik$' >/dev/null
sleep 1

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }  # utime + stime
before=$(ticks)
sleep 5
after=$(ticks)
grown=$((after - before))
echo "idle for 5 s in the Ready state: $grown tick(s) of processor time"
if [ "$grown" -gt 1 ]; then
    echo "FAIL: the waiting program used the processor" >&2
    exit 1
fi
