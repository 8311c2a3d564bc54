#!/usr/bin/env bash
# Checks the temarik-web package as Debian's tools see it: what lintian says
# (errors and warnings fail, the rest is shown), its fields, that its site is
# the built site file for file under /usr/share/temarik-web/, the files named
# after their content unpacked before those that keep their names, the page
# and the service worker (dpkg puts the files in place in the archive's
# order, so a server being upgraded never names a file it does not have
# yet), its configuration files, made from docs/server/ with the site's
# folder, and its documents.
# Usage: tests/packaging/check_web_deb.sh DEB SITE FOLDER   (FOLDER is emptied)
set -euo pipefail
source=$(readlink -f "$(dirname "$0")/../..")
deb=$(readlink -f "$1")
site=$(readlink -f "$2")
work=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work"
lintian --fail-on error,warning --pedantic --display-info --show-overrides "$deb" \
    >"$work/lintian.log" 2>&1 || lintian_failed=1
grep -v 'root privileges' "$work/lintian.log" || true
[ -z "${lintian_failed:-}" ] || fail "lintian finds errors or warnings"

[ "$(dpkg-deb -f "$deb" Package Architecture | paste -sd ' ')" = "Package: temarik-web Architecture: all" ] ||
    fail "not the package temarik-web for all architectures"
[ "$(dpkg-deb -f "$deb" Version)" = "$(dpkg-parsechangelog -l "$source/packaging/changelog" -S Version)" ] ||
    fail "the package's version is not the changelog's"

dpkg-deb -x "$deb" "$work/root"
diff -r "$site" "$work/root/usr/share/temarik-web" || fail "/usr/share/temarik-web differs from the built site"
members=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep '^\./usr/share/temarik-web/.')
last_named_after_content=$(grep -nE '\.[0-9a-f]{12}\.' <<<"$members" | tail -n 1 | cut -d: -f1)
first_named_alike=$(grep -nvE '\.[0-9a-f]{12}\.' <<<"$members" | head -n 1 | cut -d: -f1)
((last_named_after_content < first_named_alike)) ||
    fail "a file named after its content comes after one that keeps its name: $(paste -sd ' ' <<<"$members")"

dpkg-deb -e "$deb" "$work/control"
diff <(printf '%s\n' /etc/apache2/conf-available/temarik-web.conf /etc/nginx/snippets/temarik-web.conf) \
    "$work/control/conffiles" || fail "the conffiles differ from the list above"
# Every line of rules in docs/server/ is in the package's file, pointing at
# the package's folder.
for pair in apache.conf:etc/apache2/conf-available/temarik-web.conf nginx.conf:etc/nginx/snippets/temarik-web.conf; do
    missing=$(grep -v '^\s*#' "$source/docs/server/${pair%%:*}" | grep -v '^\s*$' |
        sed 's|/var/www/temarik|/usr/share/temarik-web|g' | grep -vxFf "$work/root/${pair#*:}" || true)
    [ -z "$missing" ] || fail "${pair#*:} lacks these lines of docs/server/${pair%%:*}: $missing"
done

zcat "$work/root/usr/share/doc/temarik-web/teachers.ja.md.gz" | cmp - "$source/docs/teachers.ja.md" ||
    fail "the guide in /usr/share/doc differs from docs/teachers.ja.md"
grep -q '^License: IPA$' "$work/root/usr/share/doc/temarik-web/copyright" ||
    fail "the copyright file lacks the face's licence"
echo PASS
