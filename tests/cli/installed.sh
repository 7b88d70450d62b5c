#!/usr/bin/env bash
# The programs as installed: cmake --install into a folder of the test's own, that folder then
# moved, and the programs run from where it went. Nothing in an installed file names the build
# or the source folder, so nothing there can lean on either.
#   tests/cli/installed.sh BUILD SOURCE FIXTURES
set -euo pipefail
build=$1 source=$2 fixtures=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
prefix=$work/moved
for program in bin/kestrel bin/kestrel-cli libexec/kestrel/kestrel-cli-qt; do
    [ -x "$prefix/$program" ] || fail "$program is not installed"
done
while IFS= read -r -d '' file; do
    named=$(strings -a "$file" | grep -F -e "$build" -e "$source" || true)
    [ -z "$named" ] || fail "${file#"$prefix"/} names ${named%%$'\n'*}"
done < <(find "$prefix" -type f -print0)

cp "$fixtures/Scout.mch" "$work/Scout.mch"
cd "$work"
"$prefix/bin/kestrel-cli" check Scout.mch >check.jsonl || fail "check exits with status $?"
grep -q '^{"file":"Scout.mch","result":0,' check.jsonl || fail "check wrote $(cat check.jsonl)"
"$prefix/bin/kestrel-cli" sheet Scout.mch -o scout.pdf || fail "sheet exits with status $?"
[ "$(head -c 5 scout.pdf)" = "%PDF-" ] || fail "sheet wrote no PDF"
[ "$("$prefix/bin/kestrel" --version)" = "$("$build/app/kestrel" --version)" ] ||
    fail "kestrel --version answers $("$prefix/bin/kestrel" --version)"
echo "installed programs run from $prefix"
