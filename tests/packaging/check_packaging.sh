#!/usr/bin/env bash
# Installs the built program into a scratch prefix and checks what lands
# there, validates the desktop entry and the metainfo, then builds the Debian
# package, unpacks it into a scratch root and checks its files and dependencies.
set -euo pipefail
build=$(readlink -f "$1")
work=$(readlink -f "$2")
rm -rf "$work" && mkdir -p "$work"
id=org.temarik.Temarik

fail() { echo "FAIL: $*" >&2; exit 1; }

expected_files() {
    echo bin/temarik
    echo share/applications/$id.desktop
    echo share/doc/temarik/copyright
    for size in 16 32 48 64 128 256; do
        echo share/icons/hicolor/${size}x${size}/apps/$id.png
    done
    echo share/icons/hicolor/scalable/apps/$id.svg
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
