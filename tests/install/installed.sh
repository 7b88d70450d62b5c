#!/usr/bin/env bash
# Checks an installed Kestrel below PREFIX: the programs run from there (kestrel-cli check and
# sheet, kestrel --version), the menu entry and the design files' type are valid and known to
# the desktop's tools, and every file they name is there.
#   tests/install/installed.sh PREFIX FIXTURES
set -euo pipefail
prefix=$(realpath "$1")
fixtures=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
share="$prefix/share"

# The programs, from the prefix only.
"$prefix/bin/kestrel-cli" --version | grep -qx 'kestrel-cli [0-9][0-9.]*[a-z]*' ||
    fail "kestrel-cli --version"
line=$("$prefix/bin/kestrel-cli" check "$fixtures/Scout.mch") || fail "kestrel-cli check exits $?"
grep -q '"result":0,' <<<"$line" || fail "kestrel-cli check: $line"
"$prefix/bin/kestrel-cli" sheet "$fixtures/Scout.mch" -o "$work/scout.pdf" ||
    fail "kestrel-cli sheet exits $?"
[ "$(head -c 5 "$work/scout.pdf")" = "%PDF-" ] || fail "kestrel-cli sheet wrote no PDF"
"$prefix/bin/kestrel" --version | grep -qx 'kestrel [0-9][0-9.]*[a-z]*' || fail "kestrel --version"

# The menu entry, its program and its icon.
entry="$share/applications/kestrel.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$prefix/bin/${exec_line%% *}" ] || fail "the entry starts ${exec_line%% *}, not installed"
grep -qx 'MimeType=application/x-kestrel-design;' "$entry" || fail "the entry opens no designs"
[ -s "$share/icons/hicolor/scalable/apps/kestrel.svg" ] || fail "no scalable icon"
file "$share/icons/hicolor/256x256/apps/kestrel.png" | grep -q 'PNG image data, 256 x 256' ||
    fail "no 256-pixel icon"

# The design files' type, by name and by the design's first record.
xml="$share/mime/packages/kestrel.xml"
xmllint --noout "$xml" || fail "xmllint refuses $xml"
cp -r "$share/mime" "$work/mime"
messages=$(XDG_DATA_DIRS="$work:/usr/share" update-mime-database "$work/mime" 2>&1) || fail "update-mime-database: $messages"
[ -z "$messages" ] || fail "update-mime-database: $messages"
cp "$fixtures/Scout.mch" "$work/Scout.mch"
cp "$fixtures/Scout.mch" "$work/design-without-extension"
for f in Scout.mch design-without-extension; do
    type=$(XDG_DATA_HOME="$work" XDG_DATA_DIRS="$work:/usr/share" xdg-mime query filetype "$work/$f")
    [ "$type" = application/x-kestrel-design ] || fail "xdg-mime calls $f $type"
done

# The manual pages read without a complaint of the formatter.
for page in kestrel kestrel-cli; do
    file="$share/man/man1/$page.1.gz"
    [ -s "$file" ] || fail "no manual page $page"
    warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page: $warnings"
done
echo "PASS: the installed programs run from $prefix and the desktop knows them"
