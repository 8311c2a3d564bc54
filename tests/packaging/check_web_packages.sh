#!/usr/bin/env bash
# Checks what teachers are given, as they and Debian's tools meet it.
#
# zip: unzipped as a teacher unzips it, the folder temarik/ is the built site
# file for file with what the free static hosts read (_headers, .nojekyll),
# and beside it are only the guide as a page, the drill and
# the print page in one file each, made from that site, the server snippets
# in server/ and the licence, as they are in the sources, every file
# readable by a web server.
#
# deb: what lintian says (errors and warnings fail, the rest is shown), the
# package's fields, its site under /usr/share/temarik-web/ the built site
# file for file, its configuration files carrying every rule of
# docs/server/ with the package's folder, its guide and the face's licence.
#
# In both, the site's files named after their content come before those
# that keep their names (the page, the service worker): unzipping over a
# served copy or an upgrade by dpkg, which puts the files in place in the
# archive's order, never names a file that is not there yet.
#
# Usage: tests/packaging/check_web_packages.sh zip|deb ARCHIVE SITE FOLDER
#        (FOLDER is emptied)
set -euo pipefail
source=$(readlink -f "$(dirname "$0")/../..")
if (($# != 4)) || [[ $1 != zip && $1 != deb ]]; then
    sed -n '/^# Usage:/,/^[^#]/s/^# \{0,1\}//p' "$0" >&2
    exit 2
fi
kind=$1
archive=$(readlink -f "$2")
site=$(readlink -f "$3")
work=$4

fail() { echo "FAIL: $*" >&2; exit 1; }

# The site's members, one a line, in the archive's order.
content_named_first() {
    local members=$1 last_named_after_content first_named_alike
    last_named_after_content=$(grep -nE '\.[0-9a-f]{12}\.' <<<"$members" | tail -n 1 | cut -d: -f1)
    first_named_alike=$(grep -nvE '\.[0-9a-f]{12}\.' <<<"$members" | head -n 1 | cut -d: -f1)
    ((last_named_after_content < first_named_alike)) ||
        fail "a file named after its content comes after one that keeps its name: $(paste -sd ' ' <<<"$members")"
}

check_zip() {
    unzip -q "$archive" -d "$work"
    diff <(printf '%s\n' 00-guide.html LICENSE server temarik temarik-print.html temarik.html) \
        <(find "$work" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort) ||
        fail "the zip's top level differs from the list above"
    diff -r -x _headers -x .nojekyll "$site" "$work/temarik" || fail "temarik/ in the zip differs from the built site"
    # What the free static hosts read, made from this very site and docs/server/.
    local made=$work/.made odd name
    mkdir "$made"
    /usr/bin/python3 "$source/packaging/web/pack_web.py" hosts "$site" 0 "$made"
    for name in _headers .nojekyll; do
        cmp "$made/$name" "$work/temarik/$name" || fail "temarik/$name in the zip is not the one made from the site"
    done
    grep -q '^/drill\.[0-9a-f]\{12\}\.js$' "$work/temarik/_headers" || fail "temarik/_headers names no drill module"
    rm -r "$made"
    diff -r "$source/docs/server" "$work/server" || fail "server/ in the zip differs from docs/server/"
    cmp "$source/LICENSE" "$work/LICENSE" || fail "LICENSE in the zip differs from the sources'"
    # The pages beside the folder are made from this very site and guide.
    mkdir "$made"
    /usr/bin/python3 "$source/web/make_single_file.py" "$site" "$made/temarik.html" "$made/temarik-print.html"
    /usr/bin/python3 "$source/packaging/web/make_guide.py" "$source/docs/teachers.ja.md" "$made/00-guide.html"
    for name in temarik.html temarik-print.html 00-guide.html; do
        cmp "$made/$name" "$work/$name" || fail "$name in the zip is not the one made from the site and the guide"
    done
    rm -r "$made"
    odd=$(find "$work" -mindepth 1 \( -type f ! -perm 644 \) -o \( -type d ! -perm 755 \))
    [ -z "$odd" ] || fail "not 644 (files) or 755 (folders): $odd"
    content_named_first "$(zipinfo -1 "$archive" | grep '^temarik/.')"
}

check_deb() {
    local lintian_failed='' pair missing
    lintian --fail-on error,warning --pedantic --display-info --show-overrides "$archive" \
        >"$work/lintian.log" 2>&1 || lintian_failed=1
    grep -v 'root privileges' "$work/lintian.log" || true
    [ -z "$lintian_failed" ] || fail "lintian finds errors or warnings"

    [ "$(dpkg-deb -f "$archive" Package Architecture | paste -sd ' ')" = "Package: temarik-web Architecture: all" ] ||
        fail "not the package temarik-web for all architectures"
    [ "$(dpkg-deb -f "$archive" Version)" = "$(dpkg-parsechangelog -l "$source/packaging/changelog" -S Version)" ] ||
        fail "the package's version is not the changelog's"

    dpkg-deb -x "$archive" "$work/root"
    diff -r "$site" "$work/root/usr/share/temarik-web" || fail "/usr/share/temarik-web differs from the built site"
    content_named_first "$(dpkg-deb --fsys-tarfile "$archive" | tar -t | grep '^\./usr/share/temarik-web/.')"

    dpkg-deb -e "$archive" "$work/control"
    diff <(printf '%s\n' /etc/apache2/conf-available/temarik-web.conf /etc/nginx/snippets/temarik-web.conf) \
        "$work/control/conffiles" || fail "the conffiles differ from the list above"
    for pair in apache.conf:etc/apache2/conf-available/temarik-web.conf nginx.conf:etc/nginx/snippets/temarik-web.conf; do
        missing=$(grep -v '^\s*#' "$source/docs/server/${pair%%:*}" | grep -v '^\s*$' |
            sed 's|/var/www/temarik|/usr/share/temarik-web|g' | grep -vxFf "$work/root/${pair#*:}" || true)
        [ -z "$missing" ] || fail "${pair#*:} lacks these lines of docs/server/${pair%%:*}: $missing"
    done

    zcat "$work/root/usr/share/doc/temarik-web/teachers.ja.md.gz" | cmp - "$source/docs/teachers.ja.md" ||
        fail "the guide in /usr/share/doc differs from docs/teachers.ja.md"
    grep -q '^License: IPA$' "$work/root/usr/share/doc/temarik-web/copyright" ||
        fail "the copyright file lacks the face's licence"
    grep -q '^Files: usr/share/temarik-web/qrcodegen\*$' "$work/root/usr/share/doc/temarik-web/copyright" ||
        fail "the copyright file lacks the QR code library's copyright"
}

rm -rf "$work" && mkdir -p "$work"
"check_$kind"
echo PASS
