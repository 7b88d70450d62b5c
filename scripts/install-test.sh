#!/usr/bin/env bash
# Installs a build into a temporary prefix, moves the build folder away (so that nothing can be
# found there) and checks the installed programs and desktop files (tests/install/installed.sh).
# The build folder is moved back when the script ends, however it ends.
#   scripts/install-test.sh [BUILD]      (default: build)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$repo/build}")
away="$build.away"
[ -d "$build" ] || { echo "install-test: no build folder $build" >&2; exit 2; }
[ ! -e "$away" ] || { echo "install-test: $away is in the way" >&2; exit 2; }
work=$(mktemp -d)
cleanup() {
    if [ -d "$away" ] && [ ! -e "$build" ]; then mv "$away" "$build"; fi
    rm -rf "$work"
}
trap cleanup EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$build" "$away"
"$repo/tests/install/installed.sh" "$work/prefix" "$repo/tests/fixtures"
