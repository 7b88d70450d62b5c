#!/usr/bin/env bash
# Starts kestrel under a virtual X server with a small window manager, reports the window's
# title, outer size and position, and saves a screenshot of the screen.
#   scripts/screenshot.sh [--build DIR] [OUT.png]
# The default build folder is build/, the default picture kestrel-screenshot.png in the working folder; the
# editor runs in a fresh temporary folder, so its design folders land there.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/common.sh"

build="$repo/build"
if [ "${1:-}" = "--build" ]; then
    build=$(realpath -m "$2")
    shift 2
fi
out=$(realpath -m "${1:-kestrel-screenshot.png}")

"$repo/scripts/install-deps.sh"
kestrel_build "$build" kestrel

kestrel_scratch

kestrel_display "$work"
pids+=("$XVFB_PID")

# A frame of a 4-pixel border and a 19-pixel caption, the classic frame the layout assumes.
kestrel_window_manager "$work" || { echo "twm did not start" >&2; exit 1; }

(cd "$work" && exec "$build/app/kestrel") &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name "$KESTREL_TITLE" | head -n 1)
kestrel_wait_until 10 kestrel_settled "$window" || { echo "the editor's window does not settle" >&2; exit 1; }

# The outermost window below the root is the frame the window manager drew around ours.
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
frame=$window
while true; do
    parent=$(xwininfo -tree -id "$frame" | awk '/Parent window id:/ {print $4}')
    [ "$parent" = "$root" ] && break
    frame=$parent
done
geometry() { xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2}
    /Width/ {w=$2} /Height/ {h=$2} /Border width/ {b=$2}
    END {printf "%dx%d at (%d, %d)", w + 2 * b, h + 2 * b, x, y}'; }
echo "windows titled like the editor: $(xdotool search --onlyvisible --name "$KESTREL_TITLE" | wc -l)"
echo "client area: $(geometry "$window")"
echo "outer window: $(geometry "$frame")"

import -window root "$out"
echo "screenshot: $out"
