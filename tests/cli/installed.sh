#!/usr/bin/env bash
# The programs as installed: cmake --install into a folder of the test's own, that folder then
# moved, and the programs checked where it went (tests/install/installed.sh). Nothing in an
# installed file names the build or the source folder, so nothing there can lean on either.
# A sanitizer build names its sources in its instrumentation, as it must to report on them; it
# is never installed for use, and SANITIZED=ON skips the look for names.
#   tests/cli/installed.sh BUILD SOURCE [SANITIZED]
set -euo pipefail
build=$1 source=$2 sanitized=${3:-OFF}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
prefix=$work/moved
[ -x "$prefix/libexec/kestrel/kestrel-cli-qt" ] || fail "the helper of kestrel-cli is not installed"
[ "$sanitized" = ON ] || while IFS= read -r -d '' file; do
    named=$(strings -a "$file" | grep -F -e "$build" -e "$source" || true)
    [ -z "$named" ] || fail "${file#"$prefix"/} names ${named%%$'\n'*}"
done < <(find "$prefix" -type f -print0)
"$source/tests/install/installed.sh" "$prefix" "$source/tests/fixtures"
