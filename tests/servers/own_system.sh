#!/usr/bin/env bash
# Runs a command in a system of its own, where packages can be installed,
# upgraded and purged as on a school's server while the machine stays as it
# is: a mount namespace in which /etc, /usr and /var are overlays over the
# machine's, their changes kept in a scratch folder that is removed
# afterwards. No service starts there (policy-rc.d, as in a chroot); the
# tests start the servers themselves. As a normal user the namespace needs a
# user namespace too, in which the user is root.
# Usage: tests/servers/own_system.sh COMMAND [ARG...]
set -euo pipefail
(($#)) || {
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 2
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/temarik-system-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
if [ "$(id -u)" -eq 0 ]; then
    namespace=(--mount)
else
    namespace=(--user --map-root-user --mount)
fi

# shellcheck disable=SC2016 # expanded by the shell in the namespace
unshare "${namespace[@]}" --propagation private bash -c '
    set -euo pipefail
    scratch=$1
    shift
    for dir in etc usr var; do
        mkdir -p "$scratch/$dir/upper" "$scratch/$dir/work"
        mount -t overlay "overlay-$dir" \
            -o "lowerdir=/$dir,upperdir=$scratch/$dir/upper,workdir=$scratch/$dir/work" "/$dir"
    done
    printf "#!/bin/sh\nexit 101\n" >/usr/sbin/policy-rc.d
    chmod 755 /usr/sbin/policy-rc.d
    exec "$@"
' own-system "$scratch" "$@"
