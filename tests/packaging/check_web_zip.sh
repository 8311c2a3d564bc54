#!/usr/bin/env bash
# Unzips the teachers' zip as a teacher does and checks what comes out: the
# folder temarik/, which is the built site file for file, and beside it only
# the server snippets, the guide and the licence, as they are in the
# sources, every file readable by a web server. The site's files named after
# their content come first in the archive and those that keep their names
# (the page, the service worker) after them, so that unzipping it over a
# served copy never names a file that is not there yet.
# Usage: tests/packaging/check_web_zip.sh ZIP SITE FOLDER   (FOLDER is emptied)
set -euo pipefail
source=$(readlink -f "$(dirname "$0")/../..")
zip=$(readlink -f "$1")
site=$(readlink -f "$2")
work=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work"
unzip -q "$zip" -d "$work"
diff <(printf '%s\n' LICENSE apache.conf nginx.conf teachers.ja.md temarik) <(find "$work" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort) ||
    fail "the zip's top level differs from the list above"
diff -r "$site" "$work/temarik" || fail "temarik/ in the zip differs from the built site"
for pair in docs/server/apache.conf:apache.conf docs/server/nginx.conf:nginx.conf \
    docs/teachers.ja.md:teachers.ja.md LICENSE:LICENSE; do
    cmp "$source/${pair%%:*}" "$work/${pair#*:}" || fail "${pair#*:} in the zip differs from ${pair%%:*}"
done
odd=$(find "$work" -mindepth 1 \( -type f ! -perm 644 \) -o \( -type d ! -perm 755 \))
[ -z "$odd" ] || fail "not 644 (files) or 755 (folders): $odd"
members=$(zipinfo -1 "$zip" | grep '^temarik/.')
last_named_after_content=$(grep -nE '\.[0-9a-f]{12}\.' <<<"$members" | tail -n 1 | cut -d: -f1)
first_named_alike=$(grep -nvE '\.[0-9a-f]{12}\.' <<<"$members" | head -n 1 | cut -d: -f1)
((last_named_after_content < first_named_alike)) ||
    fail "a file named after its content comes after one that keeps its name: $(paste -sd ' ' <<<"$members")"
echo PASS
