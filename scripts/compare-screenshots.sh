#!/usr/bin/env bash
# Takes a screenshot of kestrel from two builds (scripts/screenshot.sh) and counts the pixels
# in which they differ (ImageMagick's compare -metric AE); exits 1 unless there are none.
#   scripts/compare-screenshots.sh BEFORE_BUILD AFTER_BUILD [DIFF.png]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/common.sh"
[ $# -ge 2 ] || { echo "usage: scripts/compare-screenshots.sh BEFORE_BUILD AFTER_BUILD [DIFF.png]" >&2; exit 2; }
kestrel_scratch
diff=$(realpath -m "${3:-$work/diff.png}")
"$repo/scripts/screenshot.sh" --build "$1" "$work/before.png" >/dev/null
"$repo/scripts/screenshot.sh" --build "$2" "$work/after.png" >/dev/null
# The window manager places the window where the program asks, so the pictures line up.
pixels=$(compare -metric AE "$work/before.png" "$work/after.png" "$diff" 2>&1 || true)
echo "pixels that differ: $pixels"
[ "$pixels" = 0 ]
