#!/usr/bin/env bash
# A player loads a design by typing its name into the Load dialog and pressing Return: nothing of
# the dialog, not even the list of names that completes the typed one, may stay on the screen,
# and Save then writes the loaded design.
#   tests/e2e/load_by_name.sh KESTREL FIXTURES [ARTIFACTS]
set -euo pipefail

E2E_NAME=load-by-name
E2E_TOOLS=()
fixtures=$(realpath "$2")
set -- "$1" "${3:-.}"
source "$(dirname "$0")/session.sh"

cp "$fixtures/Heavy.mch" "$work/designs/Heavy.mch"

# viewable_besides ID...: the viewable top-level windows other than those given, one a line.
viewable_besides() {
    local mine
    mine=$(for id in "$@"; do printf '0x%x\n' "$id"; done)
    xwininfo -root -children | awk '/^ +0x/ {print $1}' | while read -r id; do
        grep -qxF "$id" <<<"$mine" && continue
        xwininfo -id "$id" | grep -q "Map State: IsViewable" && echo "$id"
    done || true
}
dialog_has_focus() { [ "$(xdotool getwindowfocus)" = "$dialog" ]; }
completion_open() { [ -n "$(viewable_besides "$window" "$dialog")" ]; }
only_the_editor() { [ -z "$(viewable_besides "$window")" ]; }

# "Load" at (124, 131), 72 x 20; the name typed, the completion list open, then Return.
click 160 141
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Open$' | head -n 1) ||
    fail "the Load dialog did not appear"
kestrel_wait_until 5 dialog_has_focus || fail "the Load dialog does not take the keys"
xdotool type --delay 30 "Heavy.mch"
kestrel_wait_until 5 completion_open || fail "no list of names completes the typed one"
xdotool key Return

# Only the editor's own window may still be viewable.
kestrel_wait_until 5 only_the_editor ||
    fail "windows still on the screen after the dialog closed: $(viewable_besides "$window")"
# "Save" at (124, 106) writes the loaded design under its own name.
click 160 116
file="$work/designs/IS/070-Iron_Duke_IIC.mch"
wait_for_file "$file" || fail "Save after the load wrote no $file"
grep -qxF "N:Iron Duke IIC" <(tr -d '\r' <"$file") || fail "the saved design is not the loaded one"
echo "PASS: the design was loaded by name and the dialog left nothing behind"
