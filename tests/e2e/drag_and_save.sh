#!/usr/bin/env bash
# A player's first edit with a real mouse: kestrel starts on a virtual X server of its own in
# an empty folder, "Medium Laser" is dragged from the catalogue into the right arm, "Save" is
# clicked, and the design file must hold the laser and its ton.
#   tests/e2e/drag_and_save.sh KESTREL [ARTIFACTS]
# On failure a screenshot is left in ARTIFACTS (default: the current folder).
set -euo pipefail

E2E_NAME=drag-and-save
E2E_TOOLS=()
source "$(dirname "$0")/session.sh"

# A double click on "Energy", the tree's first row, opens the group and selects the row.
xdotool mousemove $(at 36 8) sleep 0.2 click --repeat 2 --delay 100 1

# The selected row's highlight gives the tree's row top and height; "Medium Laser" is the
# sixth entry of the group, so the seventh row.
selected_row() {
    rows=$(import -window root -crop "24x60+$((origin_x + 24))+$origin_y" +repage -depth 8 txt:- |
        awk 'NR > 1 { split($1, p, "[,:]"); gsub(/[()]/, "", $2); split($2, c, ",");
                      if (c[3] > c[1] + 60) lit[p[2]]++ }
             END { for (y = 0; y < 60; y++) if (lit[y] > 0) { if (top == "") top = y; bottom = y }
                   if (top != "") print top, bottom - top + 1 }')
    [ -n "$rows" ]
}
kestrel_wait_until 5 selected_row || fail "no selected row in the catalogue tree"
# The group opened under it.
kestrel_wait_until 5 kestrel_settled "$window" || fail "the tree does not settle"
read -r row_top row_height <<<"$rows"
laser_y=$((row_top + 6 * row_height + row_height / 2))
echo "tree rows: top $row_top, height $row_height; Medium Laser at y $laser_y"

# The drag: press, move in small steps past the drag distance and on into the right arm's
# list (at 444, 200, 72 wide), let go there. The steps give Qt events to run its drag on.
read -r from_x from_y <<<"$(at 50 "$laser_y")"
read -r to_x to_y <<<"$(at 480 230)"
drag() {
    xdotool mousemove "$from_x" "$from_y"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    local steps=25
    for i in $(seq 1 "$steps"); do
        xdotool mousemove $((from_x + (to_x - from_x) * i / steps)) \
            $((from_y + (to_y - from_y) * i / steps))
        sleep 0.04
    done
    sleep 0.3
    xdotool mousemove $((to_x + 2)) "$to_y"
    sleep 0.3
    xdotool mouseup 1
}
# The right arm's fifth line, the first free one, as pixels: it changes when the laser lands.
arm_line() {
    import -window root -crop "68x12+$((origin_x + 446))+$((origin_y + 250))" +repage rgb:- |
        md5sum
}
empty_line=$(arm_line)
laser_landed() { [ "$(arm_line)" != "$empty_line" ]; }
for attempt in 1 2 3; do
    drag
    kestrel_wait_until 3 laser_landed && break
    [ "$attempt" = 3 ] && fail "three drags left the right arm as it was"
    echo "drag $attempt left the right arm as it was; once more"
    xdotool key Escape
    kestrel_wait_until 5 kestrel_settled "$window" || true
done

# "Save" at (124, 106), 72 x 20.
click 160 116

file="$work/designs/IS/020-Skeleton.mch"
wait_for_file "$file" || fail "Save wrote no $file"
echo "--- IS/020-Skeleton.mch"
cat "$file"
for line in "W:20:7.5" "E:00: (Medium Laser) RA01"; do
    grep -qxF -- "$line" <(tr -d '\r' <"$file") || fail "the design file lacks \"$line\""
done
echo "PASS: the laser was dragged into the right arm and saved"
