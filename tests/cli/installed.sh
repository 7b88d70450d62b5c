#!/usr/bin/env bash
# The programs as installed: cmake --install into a folder of the test's own, that folder then
# moved, and the programs checked where it went (tests/install/installed.sh). Nothing in an
# installed file names the build or the source folder, so nothing there can lean on either.
#   tests/cli/installed.sh BUILD SOURCE
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
prefix=$work/moved
[ -x "$prefix/libexec/kestrel/kestrel-cli-qt" ] || fail "the helper of kestrel-cli is not installed"
while IFS= read -r -d '' file; do
    named=$(strings -a "$file" | grep -F -e "$build" -e "$source" || true)
    [ -z "$named" ] || fail "${file#"$prefix"/} names ${named%%$'\n'*}"
done < <(find "$prefix" -type f -print0)
"$source/tests/install/installed.sh" "$prefix" "$source/tests/fixtures"
