#!/usr/bin/env bash
# Unzips the teachers' zip as a teacher does and checks what comes out: the
# folder temarik/, which is the built site file for file, and beside it only
# the server snippets, the guide and the licence, as they are in the
# sources, every file readable by a web server. The site's page and service
# worker come last in the archive, so that unzipping it over a served copy
# never names a file that is not there yet.
# Usage: tests/packaging/check_web_zip.sh ZIP SITE FOLDER   (FOLDER is emptied)
set -euo pipefail
source=$(readlink -f "$(dirname "$0")/../..")
zip=$(readlink -f "$1")
site=$(readlink -f "$2")
work=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work"
unzip -q "$zip" -d "$work"
diff <(printf '%s\n' LICENSE apache.conf nginx.conf teachers.ja.md temarik) <(ls -A "$work" | LC_ALL=C sort) ||
    fail "the zip's top level differs from the list above"
diff -r "$site" "$work/temarik" || fail "temarik/ in the zip differs from the built site"
for pair in docs/server/apache.conf:apache.conf docs/server/nginx.conf:nginx.conf \
    docs/teachers.ja.md:teachers.ja.md LICENSE:LICENSE; do
    cmp "$source/${pair%%:*}" "$work/${pair#*:}" || fail "${pair#*:} in the zip differs from ${pair%%:*}"
done
odd=$(find "$work" -mindepth 1 \( -type f ! -perm 644 \) -o \( -type d ! -perm 755 \))
[ -z "$odd" ] || fail "not 644 (files) or 755 (folders): $odd"
last=$(zipinfo -1 "$zip" | grep '^temarik/.' | tail -n 6 | sed 's|^temarik/||' | LC_ALL=C sort | paste -sd ' ')
[ "$last" = "index.html index.html.br index.html.gz sw.js sw.js.br sw.js.gz" ] ||
    fail "the site's last members are $last, not the page and the service worker"
echo PASS
