#!/usr/bin/env bash
# A drop the rules refuse says why, with a real mouse on a real X server: "Medium Laser" is
# dragged into the head twice; the first fills the head's free slot, the second is let go over
# the head's list, which refuses it, and the message log then reads the reason.
#   tests/e2e/refused_drop.sh KESTREL [ARTIFACTS]
set -euo pipefail

E2E_NAME=refused-drop
E2E_TOOLS=(tesseract)
source "$(dirname "$0")/session.sh"

# "Medium Laser" from the catalogue's first group into the head's list (284, 72, 72 wide).
open_energy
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
drag_until 50 "$LASER_Y" 320 100 laser_landed || fail "three drags left the head as it was"
full_line=$(head_line)

drag 50 "$LASER_Y" 320 100
said() { log_line | grep -q "Couldn.t add Medium Laser: no room in the head"; }
kestrel_wait_until 5 said || fail "the log reads \"$(log_line)\" after the refused drop"
[ "$(head_line)" = "$full_line" ] || fail "the refused drop changed the head"
echo "PASS: the refused drop said why in the log"
