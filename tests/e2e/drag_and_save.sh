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

# "Medium Laser" from the catalogue's first group into the right arm's list (at 444, 200, 72
# wide).
open_energy
# The right arm's fifth line, the first free one, as pixels: it changes when the laser lands.
arm_line() {
    import -window root -crop "68x12+$((origin_x + 446))+$((origin_y + 250))" +repage rgb:- |
        md5sum
}
empty_line=$(arm_line)
laser_landed() { [ "$(arm_line)" != "$empty_line" ]; }
drag_until 50 "$LASER_Y" 480 230 laser_landed || fail "three drags left the right arm as it was"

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
