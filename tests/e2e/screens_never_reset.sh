#!/usr/bin/env bash
# A test's X server must not reset when its last client leaves. The reset
# closes every client that has connected but not yet had its setup
# answered (the X server's known race, xorg/xserver#1102): that newcomer
# reads "could not connect to display". A test's screen loses its last
# client often (an xdotool call; the accessibility library reading the
# screen's bus property as it starts), and its program connects right then;
# on a busy machine, with other suites beside it, the two meet. Each way the
# suite starts a screen runs it with -noreset, which this checks: a root
# window property set by one client is still there for the next, after the
# first has gone (a reset would have cleared it).
# Usage: screens_never_reset.sh
set -euo pipefail
root=$(readlink -f "$(dirname "$0")/../..")
mark=_TEMARIK_KEPT

case ${1:-} in
step)
    xprop -root -f "$mark" 8s -set "$mark" kept
    # The first client has left: the server would reset now, if it did.
    for _ in 1 2 3; do
        seen=$(xprop -root "$mark" | sed -n 's/.* = "\(.*\)"$/\1/p')
        [ "$seen" = kept ] || { echo "FAIL: $2: the screen reset when its last client left"; exit 1; }
        sleep 0.2
    done
    echo "PASS: $2"
    exit
    ;;
esac

"$root/script/with-display" "$0" step "a screen from script/with-display"
node --input-type=module -e '
import { spawnSync } from "node:child_process";
import { withPrivateScreen } from "'"$root"'/tests/web/private_screen.mjs";
await withPrivateScreen(async () => {
  const step = spawnSync(process.argv[1], ["step", "a browser worker'"'"'s private screen"], { stdio: "inherit" });
  process.exitCode = step.status;
});
' "$0"
