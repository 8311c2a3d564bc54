#!/usr/bin/env bash
# Startup time to a mapped window and to its first drawing, and resident
# memory once shown, for the drill and for the bare Qt baseline, run
# alternately under one Xvfb.
# Usage: bench/startup/run.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(readlink -f "$1")
runs=${2:-15}
[ -n "${TEMARIK_IN_XVFB:-}" ] ||
    exec "$(dirname "$0")/../../script/with-display" "$0" "$@"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
watch=$build/bench/map_watch
drill=$build/window/temarik
baseline=$build/bench/baseline

"$watch" "$drill" >/dev/null && "$watch" "$baseline" >/dev/null  # warm-up
: >"$results/drill" && : >"$results/baseline"
for _ in $(seq "$runs"); do
    "$watch" "$drill" >>"$results/drill"
    "$watch" "$baseline" >>"$results/baseline"
done

median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
names=("startup to mapped window (ms)" "startup to first drawing (ms)"
    "resident memory once shown (KiB)")
for figure in 1 2 3; do
    d=$(cut -d' ' -f$figure "$results/drill" | median)
    b=$(cut -d' ' -f$figure "$results/baseline" | median)
    name=${names[figure - 1]}
    awk -v n="$name" -v d="$d" -v b="$b" -v r="$runs" \
        'BEGIN {printf "%-34s temarik %9.1f  baseline %9.1f  ratio %.3f  (medians of %d)\n", n, d, b, d/b, r}'
done
