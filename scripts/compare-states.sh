#!/usr/bin/env bash
# Compares the editor's window of two builds, pixel for pixel, in four states: as it starts,
# after a double click has opened the catalogue tree's first group, after the keyboard has opened
# two more groups and gone to the last entry (the tree scrolls), and after "Load" has read a
# design (tests/fixtures/Heavy.mch, typed into the file dialog), which fills the tree anew. Each
# build runs on a virtual X server of its own, without a window manager; the pictures are of the
# client area only. Exits 1 unless all are the same.
#   scripts/compare-states.sh BEFORE_BUILD AFTER_BUILD [FOLDER_FOR_PICTURES]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/common.sh"
[ $# -ge 2 ] || { echo "usage: scripts/compare-states.sh BEFORE_BUILD AFTER_BUILD [FOLDER]" >&2; exit 2; }
before=$(realpath -m "$1")
after=$(realpath -m "$2")
kestrel_scratch
out=$(realpath -m "${3:-$work/pictures}")
mkdir -p "$out"

# run NAME BUILD: the pictures of one build, NAME-start.png, NAME-open.png and so on.
run() {
    local name=$1 build=$2
    mkdir -p "$work/$name/designs/IS"
    cp "$repo/tests/fixtures/Heavy.mch" "$work/$name/designs/Heavy.mch"
    kestrel_display "$work/$name"
    pids+=("$XVFB_PID")
    kestrel_editor_window "$build/app/kestrel" "$work/$name/designs" || {
        echo "no editor window from $build" >&2
        exit 1
    }
    local window=$KESTREL_WINDOW ox=$ORIGIN_X oy=$ORIGIN_Y
    shot() { sleep 0.8; import -window "$window" "$out/$name-$1.png"; }
    shot start
    # "Energy", the first row: a double click opens it and selects it.
    xdotool mousemove $((ox + 36)) $((oy + 8)) sleep 0.3 click --repeat 2 --delay 100 1
    xdotool mousemove $((ox + 600)) $((oy + 440))
    shot open
    # The keyboard: the last group opened, then the second by typing ahead, and the last entry
    # chosen, which scrolls the tree.
    xdotool key End sleep 0.2 key Right sleep 0.2 key Home sleep 0.6 key b sleep 0.2 key Right \
        sleep 0.6 key End
    shot scrolled
    # "Load" (124, 131, 72 x 20), the file's name typed into the dialog's name box.
    xdotool mousemove $((ox + 160)) $((oy + 141)) sleep 0.3 click 1
    sleep 1.5
    xdotool type --delay 30 "Heavy.mch"
    xdotool key Return
    sleep 1.5
    shot load
    kill "$KESTREL_PID" "$XVFB_PID" 2>/dev/null || true
}
run before "$before"
run after "$after"
status=0
for state in start open scrolled load; do
    pixels=$(compare -metric AE "$out/before-$state.png" "$out/after-$state.png" \
        "$out/diff-$state.png" 2>&1 || true)
    echo "$state: pixels that differ: $pixels"
    [ "$pixels" = 0 ] || status=1
done
exit $status
