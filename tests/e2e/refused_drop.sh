#!/usr/bin/env bash
# A drop the rules refuse says why, with a real mouse on a real X server: "Medium Laser" is
# dragged into the head twice; the first fills the head's free slot, the second is let go over
# the head's list, which refuses it, and the message log then reads the reason.
#   tests/e2e/refused_drop.sh KESTREL [ARTIFACTS]
set -euo pipefail

E2E_NAME=refused-drop
E2E_TOOLS=(tesseract)
source "$(dirname "$0")/session.sh"

# "Energy", the tree's first row, opens under a double click; "Medium Laser" is its sixth
# entry, the seventh row, found from the selected row's highlight.
xdotool mousemove $(at 36 8) sleep 0.2 click --repeat 2 --delay 100 1
selected_row() {
    rows=$(import -window root -crop "24x60+$((origin_x + 24))+$origin_y" +repage -depth 8 txt:- |
        awk 'NR > 1 { split($1, p, "[,:]"); gsub(/[()]/, "", $2); split($2, c, ",");
                      if (c[3] > c[1] + 60) lit[p[2]]++ }
             END { for (y = 0; y < 60; y++) if (lit[y] > 0) { if (top == "") top = y; bottom = y }
                   if (top != "") print top, bottom - top + 1 }')
    [ -n "$rows" ]
}
kestrel_wait_until 5 selected_row || fail "no selected row in the catalogue tree"
kestrel_wait_until 5 kestrel_settled "$window" || fail "the tree does not settle"
read -r row_top row_height <<<"$rows"
laser_y=$((row_top + 6 * row_height + row_height / 2))

# Into the head's list (284, 72, 72 wide), in small steps that give Qt events to drag on.
read -r from_x from_y <<<"$(at 50 "$laser_y")"
read -r to_x to_y <<<"$(at 320 100)"
drag() {
    xdotool mousemove "$from_x" "$from_y"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    for i in $(seq 1 25); do
        xdotool mousemove $((from_x + (to_x - from_x) * i / 25)) \
            $((from_y + (to_y - from_y) * i / 25))
        sleep 0.04
    done
    sleep 0.3
    xdotool mousemove $((to_x + 2)) "$to_y"
    sleep 0.3
    xdotool mouseup 1
}
# The head's sixth line, its one free slot, as pixels.
head_line() {
    import -window root -crop "68x12+$((origin_x + 286))+$((origin_y + 134))" +repage rgb:- |
        md5sum
}
# The log's first line, read off the screen, enlarged so that the small font reads reliably.
log_line() {
    import -window root -crop "400x14+$((origin_x + 2))+$((origin_y + 385))" +repage \
        -colorspace Gray -filter point -resize 400% -bordercolor white -border 20 png:- |
        tesseract stdin stdout --psm 7 2>/dev/null | tr -d '\n'
}
empty_line=$(head_line)
laser_landed() { [ "$(head_line)" != "$empty_line" ]; }
for attempt in 1 2 3; do
    drag
    kestrel_wait_until 3 laser_landed && break
    [ "$attempt" = 3 ] && fail "three drags left the head as it was"
    xdotool key Escape
    kestrel_wait_until 5 kestrel_settled "$window" || true
done
full_line=$(head_line)

drag
said() { log_line | grep -q "Couldn.t add Medium Laser: no room in the head"; }
kestrel_wait_until 5 said || fail "the log reads \"$(log_line)\" after the refused drop"
[ "$(head_line)" = "$full_line" ] || fail "the refused drop changed the head"
echo "PASS: the refused drop said why in the log"
