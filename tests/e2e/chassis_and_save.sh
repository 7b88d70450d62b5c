#!/usr/bin/env bash
# A player sizes a design with the real mouse: "New (IS)", the tonnage up to 50 and the walking
# MP up to 4 with their up-down arrows, 8 tons of armour with the armour arrows, "Max", "Save".
# The saved file must be a valid design (kestrel-cli check answers 0), and its W, A and H records
# must hold what the editor's labels showed, read off the screen.
#   tests/e2e/chassis_and_save.sh KESTREL KESTREL-CLI [ARTIFACTS]
# On failure a screenshot is left in ARTIFACTS (default: the current folder).
set -euo pipefail

cli=$(realpath "$2")
set -- "$1" "${3:-.}"
E2E_NAME=chassis-and-save
E2E_TOOLS=(tesseract)
source "$(dirname "$0")/session.sh"

# label X Y W: the text of a one-line label at a client position, read off the screen. The
# crop is enlarged so that the small screen font reads reliably, and only the characters the
# labels use are read.
label() {
    import -window root -crop "$3x18+$((origin_x + $1))+$((origin_y + $2 - 1))" +repage \
        -colorspace Gray -filter point -resize 400% -bordercolor white -border 20 png:- |
        tesseract stdin stdout --psm 7 \
            -c tessedit_char_whitelist="0123456789./: WeightMPArmouHatsnkp" 2>/dev/null |
        tr -d '\n'
}
# label_is X Y W TEXT: whether the label reads TEXT.
label_is() { [ "$(label "$1" "$2" "$3")" = "$4" ]; }

# The right arrows of the up-down controls (each 32 wide, its right half steps up).
weight_up=(427 10)
mp_up=(509 10)
armour_up=(541 42)

click 160 67                    # "New (IS)" at (124, 57), 72 x 20
click "${weight_up[@]}" 6       # 20 tons in steps of 5 up to 50
click "${mp_up[@]}" 3           # walking MP 1 up to 4
click "${armour_up[@]}" 16      # 16 half-ton lots: 8 tons
kestrel_wait_until 5 label_is 444 34 72 "Armour: 16" || true
before_max="$(label 444 34 72)"
echo "armour label before Max: $before_max"
[[ "$before_max" == "Armour: 16" ]] || fail "the armour label shows \"$before_max\", not 8 tons"
click 556 64                    # "Max" at (540, 54), 33 x 20
# The refresh after Max changes the armour label with the others; read them once it shows.
armour_moved() { ! label_is 444 34 72 "Armour: 16"; }
kestrel_wait_until 5 armour_moved || true
kestrel_wait_until 5 kestrel_settled "$window" || true

weight_text=$(label 288 2 97)
mp_text=$(label 444 2 40)
armour_text=$(label 444 34 72)
points_text=$(label 444 56 96)
sinks_text=$(label 444 122 84)
echo "labels: [$weight_text] [$mp_text] [$armour_text] [$points_text] [$sinks_text]"

[[ "$weight_text" =~ ^Weight:\ ([0-9]+\.[0-9])/\ ?([0-9]+)$ ]] ||
    fail "weight label unreadable: \"$weight_text\""
weight=${BASH_REMATCH[1]}
tons=${BASH_REMATCH[2]}
[[ "$mp_text" =~ ^MP:\ ([0-9]+)$ ]] || fail "MP label unreadable: \"$mp_text\""
walk=${BASH_REMATCH[1]}
# Text recognition sometimes loses this label's colon ("Armour 22"); the number is what counts.
[[ "$armour_text" =~ ^Armour:?\ ([0-9]+)$ ]] || fail "armour label unreadable: \"$armour_text\""
lots=${BASH_REMATCH[1]}
[[ "$points_text" =~ ^([0-9]+)/([0-9]+)\ points$ ]] ||
    fail "points label unreadable: \"$points_text\""
allocated=${BASH_REMATCH[1]}
[[ "$sinks_text" =~ ^Heatsinks:\ ([0-9]+)$ ]] || fail "heat sink label unreadable: \"$sinks_text\""
sinks=${BASH_REMATCH[1]}
[ "$tons" = 50 ] || fail "the tonnage shows $tons, not 50"
[ "$walk" = 4 ] || fail "the walking MP shows $walk, not 4"
[ "$lots" -gt 16 ] || fail "Max bought no armour: $lots half-ton lots"

click 160 116                   # "Save" at (124, 106), 72 x 20
file="$work/designs/IS/050-Skeleton.mch"
wait_for_file "$file" || fail "Save wrote no $file"
echo "--- IS/050-Skeleton.mch"
tr -d '\r' <"$file"

"$cli" check "$file" || fail "kestrel-cli check finds $file invalid (result $?)"

record() { tr -d '\r' <"$file" | grep "^$1:" || true; }
armour_tons=$(awk -v lots="$lots" 'BEGIN { printf "%.1f", lots / 2 }')
[ "$(record W)" = "W:$tons:$weight" ] ||
    fail "W record \"$(record W)\", labels showed $tons tons weighing $weight"
[[ "$(record H)" == "H:$sinks:"* ]] || fail "H record \"$(record H)\", label showed $sinks"
[ "$(record M)" = "M:$walk" ] || fail "M record \"$(record M)\", label showed $walk"
a=$(record A)
[[ "$a" == "A:$armour_tons:"* ]] || fail "A record \"$a\", label showed $lots half-ton lots"
placed=$(sed 's/^A:[^:]*://' <<<"$a" | tr ' ' '\n' | sed -n 's/^[A-Z][A-Z]\([0-9]\+\)$/\1/p' |
    awk '{ s += $1 } END { print s + 0 }')
[ "$placed" = "$allocated" ] ||
    fail "A record places $placed points, the label showed $allocated"
echo "PASS: sized with the arrows, Max, saved; the file holds what the labels showed"
