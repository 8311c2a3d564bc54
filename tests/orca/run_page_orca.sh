#!/usr/bin/env bash
# Plays the web page with Orca in Firefox and in Chromium (run_orca.sh), side
# by side where each run gets a process namespace of its own (as root), one
# after the other where two Orcas of one user would refuse to run together.
# Prints what Orca said at each step, per browser, and how long each took.
# Usage: run_page_orca.sh SITE OUT
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
site=$1
out=$2
browsers=(firefox chromium)
mkdir -p "$out"

# A round takes about two minutes on a busy machine; one that hangs is
# stopped, with everything it started, after ten.
play() {
    local started=$SECONDS status=0
    timeout --kill-after=10 600 "$here/run_orca.sh" "$1" "$site" "$out/$1" >"$out/$1.txt" 2>&1 ||
        status=$?
    ((status != 124)) || echo "FAIL: the round did not end within 600 s" >>"$out/$1.txt"
    echo "($1: $((SECONDS - started)) s)" >>"$out/$1.txt"
    return "$status"
}

declare -A status
if [ "$(id -u)" -eq 0 ] && unshare --pid --fork --mount-proc true 2>/dev/null; then
    declare -A pid
    for browser in "${browsers[@]}"; do
        play "$browser" &
        pid[$browser]=$!
    done
    for browser in "${browsers[@]}"; do
        status[$browser]=0
        wait "${pid[$browser]}" || status[$browser]=$?
    done
else
    for browser in "${browsers[@]}"; do
        status[$browser]=0
        play "$browser" || status[$browser]=$?
    done
fi

failed=0
for browser in "${browsers[@]}"; do
    echo "-- Orca on the page in $browser"
    grep -v '^dbus-daemon' "$out/$browser.txt" || true
    [ "${status[$browser]}" -eq 0 ] || failed=1
done
exit "$failed"
