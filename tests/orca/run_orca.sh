#!/usr/bin/env bash
# Plays a round of the drill with Orca, Debian's screen reader, in a Japanese
# locale, and checks what it says: in the desktop window (FACE "window",
# TARGET the program) or in the web page in a browser (FACE "firefox" or
# "chromium", TARGET the built site). Everything Orca, speech-dispatcher and
# the browser keep (settings, logs, sockets, the locale) lives in a private
# home removed afterwards; the X server and the D-Bus session are private too.
# Usage: run_orca.sh FACE TARGET [OUT]
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
face=$1
target=$(readlink -f "$2")
out=$(readlink -f "${3:-.}")
case $face in
    window) round=("$here/orca_round.py") ;;
    firefox | chromium) round=("$here/orca_page_round.py" "$face") ;;
    *) echo "run_orca.sh: no face $face (window, firefox or chromium)" >&2; exit 2 ;;
esac
mkdir -p "$out"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_CACHE_HOME=$home/.cache XDG_STATE_HOME=$home/.local/state
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" \
    "$XDG_STATE_HOME" "$home/orca" "$home/locale"

# With no sound card speech-dispatcher's usual output hangs, and Orca with it
# after a few utterances: speech goes through libao to its null driver.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AudioOutputMethod "libao"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ja"
CONF
echo "default_driver=null" >"$home/.libao"

# A Japanese locale for this run only, whatever the machine has.
localedef -i ja_JP -f UTF-8 "$home/locale/ja_JP.UTF-8"
unset LC_ALL LANGUAGE WAYLAND_DISPLAY
export LOCPATH=$home/locale LANG=ja_JP.UTF-8

# Orca refuses to start beside another Orca of the same user; as root, the
# run gets its own process namespace so a screen reader running elsewhere on
# the machine (such as the same test in the other browser) does not stop it.
isolate=()
if [ "$(id -u)" -eq 0 ] && unshare --pid --fork --mount-proc true 2>/dev/null; then
    isolate=(unshare --pid --fork --mount-proc)
fi
"${isolate[@]}" "$here/../../script/with-display" dbus-run-session -- \
    /usr/bin/python3 "${round[@]}" "$target" "$out" "$home"
