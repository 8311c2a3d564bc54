#!/usr/bin/env bash
# Installs the built program into a scratch prefix and checks what lands
# there, validates the desktop entry and the metainfo, then builds the Debian
# package, unpacks it into a scratch root and checks its files and
# dependencies, what Debian's own checks (lintian, hardening-check) say of it,
# and that no path of the machine that built it went into it.
set -euo pipefail
source=$(readlink -f "$(dirname "$0")/../..")
build=$(readlink -f "$1")
work=$(readlink -f "$2")
rm -rf "$work" && mkdir -p "$work"
id=org.temarik.Temarik

fail() { echo "FAIL: $*" >&2; exit 1; }

expected_files() {
    echo bin/temarik
    echo share/applications/$id.desktop
    echo share/doc/temarik/changelog.gz
    echo share/doc/temarik/copyright
    for size in 16 32 48 64 128 256; do
        echo share/icons/hicolor/${size}x${size}/apps/$id.png
    done
    echo share/icons/hicolor/scalable/apps/$id.svg
    echo share/man/man1/temarik.1.gz
    echo share/metainfo/$id.metainfo.xml
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
diff <(expected_files | sort) <(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort) ||
    fail "the installed files differ from the list above"
for size in 16 32 48 64 128 256; do
    identify -format '%wx%h' "$work/prefix/share/icons/hicolor/${size}x${size}/apps/$id.png" |
        grep -qx "${size}x${size}" || fail "the ${size}px icon has the wrong size"
done
desktop-file-validate "$work/prefix/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$work/prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
    appstreamcli validate --no-net "$work/prefix/share/metainfo/$id.metainfo.xml"

(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null 2>&1)
deb=$(ls "$work"/deb/temarik_*.deb)
dpkg -x "$deb" "$work/root"
diff <(expected_files | sed 's|^|usr/|' | sort) <(cd "$work/root" && find . -type f | sed 's|^\./||' | sort) ||
    fail "the package's files differ from the list above"
file "$work/root/usr/bin/temarik" | grep -q 'not stripped' && fail "the packaged program is not stripped"
readelf -S "$work/root/usr/bin/temarik" | grep -qF ' .comment ' &&
    fail "the packaged program keeps the compilers' .comment section"

# What Debian's archive checks would say: errors and warnings fail, the
# pedantic and informational tags are shown.
lintian --fail-on error,warning --pedantic --display-info --show-overrides "$deb" \
    >"$work/lintian.log" 2>&1 || lintian_failed=1
grep -v 'root privileges' "$work/lintian.log" || true
[ -z "${lintian_failed:-}" ] || fail "lintian finds errors or warnings"
# Every protection but control-flow protection: Debian 12's C library start
# files carry no CET mark, so no program linked against them can have it
# (Debian's own programs have not), though every object of ours is built
# with it.
hardening-check --nocfprotection "$work/root/usr/bin/temarik" ||
    fail "hardening-check finds a protection missing"

# The changelog's latest entry is the package's version, and the copyright
# file's licence is the one in LICENSE, word for word.
changelog_version=$(zcat "$work/root/usr/share/doc/temarik/changelog.gz" |
    dpkg-parsechangelog -l - -S Version)
[ "$changelog_version" = "$(dpkg-deb -f "$deb" Version)" ] ||
    fail "the changelog's latest entry is $changelog_version, the package $(dpkg-deb -f "$deb" Version)"
diff <(sed -n '/^Permission/,$p' "$source/LICENSE") \
    <(awk '/^License: Expat$/ { text = ""; within = 1; next } within { text = text $0 "\n" }
           END { printf "%s", text }' "$work/root/usr/share/doc/temarik/copyright" |
        sed 's/^ //; s/^\.$//') || fail "the copyright file's licence differs from LICENSE"
zcat "$work/root/usr/share/man/man1/temarik.1.gz" | grep -qF "Temarik $(dpkg-deb -f "$deb" Version)" ||
    fail "the manual page names another version"

# Nothing that names the folders it was built in, which differ from one
# build to the next.
for dir in "$source" "$build"; do
    grep -rlaF "$dir" "$work/root" && fail "the package names $dir"
    for gz in "$work"/root/usr/share/doc/temarik/*.gz "$work"/root/usr/share/man/man1/*.gz; do
        zcat "$gz" | grep -qaF "$dir" && fail "$gz names $dir"
    done
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
packages=$(tr ',' '\n' <<<"$depends" | awk '{print $1}')
for needed in fonts-ipafont-gothic libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
    grep -Fxq "$needed" <<<"$packages" || fail "the package does not depend on $needed"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
tr ',' '\n' <<<"$recommends" | awk '{print $1}' | grep -Fxq qt6-wayland ||
    fail "the package does not recommend qt6-wayland, the native Wayland platform"
echo PASS
