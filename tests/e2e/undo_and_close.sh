#!/usr/bin/env bash
# Undo, redo and the close question with a real mouse and keyboard: kestrel starts framed by a
# window manager on a virtual X server of its own, "Medium Laser" is dragged from the catalogue
# into the right arm, Ctrl+Z takes it out again and puts the weight label back, Ctrl+Shift+Z
# brings both back; the caption's close button then asks "Save changes to ...?", Cancel keeps
# the window, and once Ctrl+Z has undone the change the close button closes it at once.
#   tests/e2e/undo_and_close.sh KESTREL [ARTIFACTS]
# On failure a screenshot is left in ARTIFACTS (default: the current folder).
set -euo pipefail

E2E_NAME=undo-and-close
E2E_TOOLS=(twm)
E2E_WINDOW_MANAGER=1
source "$(dirname "$0")/session.sh"

# The right arm's fifth line, the first free one, and the weight label, "Weight: 6.5/20" at
# (288, 2), as pixels.
arm_line() {
    import -window root -crop "68x12+$((origin_x + 446))+$((origin_y + 250))" +repage rgb:- |
        md5sum
}
weight_label() {
    import -window root -crop "110x16+$((origin_x + 288))+$((origin_y + 2))" +repage rgb:- | md5sum
}
shows() { [ "$("$1")" = "$2" ]; }
empty_line=$(arm_line)
empty_weight=$(weight_label)

# "Medium Laser" from the catalogue's first group into the right arm's list.
open_energy
laser_landed() { ! shows arm_line "$empty_line"; }
drag_until 50 "$LASER_Y" 480 230 laser_landed || fail "three drags left the right arm as it was"
kestrel_wait_until 3 eval '! shows weight_label "$empty_weight"' ||
    fail "the weight label did not change with the laser"
laser_line=$(arm_line)
laser_weight=$(weight_label)

# The keyboard goes to the window under the pointer, which is over the right arm.
xdotool key ctrl+z
kestrel_wait_until 3 shows arm_line "$empty_line" || fail "Ctrl+Z left the laser in the right arm"
kestrel_wait_until 3 shows weight_label "$empty_weight" ||
    fail "Ctrl+Z did not put the weight label back"
echo "Ctrl+Z: the laser is gone and the weight is as before"

xdotool key ctrl+shift+z
kestrel_wait_until 3 shows arm_line "$laser_line" || fail "Ctrl+Shift+Z did not bring the laser back"
kestrel_wait_until 3 shows weight_label "$laser_weight" ||
    fail "Ctrl+Shift+Z did not bring the weight back"
echo "Ctrl+Shift+Z: the laser and its weight are back"

# The caption's one button closes: it sits at the left end of the title bar, above the client
# area, in the frame that twm put around the window.
frame=$(xwininfo -tree -id "$window" | awk '/Parent window id:/ {print $4}')
frame_x=$(xwininfo -id "$frame" | awk '/Absolute upper-left X/ {print $4}')
frame_y=$(xwininfo -id "$frame" | awk '/Absolute upper-left Y/ {print $4}')
title_height=$((origin_y - frame_y))
[ "$title_height" -gt 4 ] || fail "the window has no title bar ($title_height pixels)"
close_button() {
    xdotool mousemove $((frame_x + title_height / 2)) $((frame_y + title_height / 2)) sleep 0.2 \
        click 1
}

# The question is a window of its own, titled as the program; the editor's title now ends in
# "*" for the unsaved change.
question() {
    xdotool search --onlyvisible --name "$KESTREL_TITLE" 2>/dev/null | grep -vx "$window" | head -n 1
}
close_button
kestrel_wait_until 5 eval '[ -n "$(question)" ]' || fail "closing with a change asked nothing"
box=$(question)
echo "the close question: $(xdotool getwindowname "$box")"
# Escape is the box's Cancel; the pointer goes over the box, where the keyboard is.
eval "$(xdotool getwindowgeometry --shell "$box")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) sleep 0.3 key Escape
kestrel_wait_until 5 eval '[ -z "$(question)" ]' || fail "Cancel did not close the question"
kill -0 "$KESTREL_PID" 2>/dev/null || fail "Cancel ended the program"
xwininfo -id "$window" | grep -q 'IsViewable' || fail "Cancel closed the window"
echo "Cancel: the window stays"

# Undone, the design is its first one again: the close button closes without a question.
xdotool mousemove $(at 480 230) sleep 0.3 key ctrl+z
kestrel_wait_until 3 shows arm_line "$empty_line" || fail "Ctrl+Z left the laser in the right arm"
close_button
kestrel_wait_until 5 eval '! kill -0 "$KESTREL_PID" 2>/dev/null' ||
    fail "without unsaved changes the window did not close"
# The status is not checked: a sanitizer build ends with one for a library's leak at exit.
status=0
wait "$KESTREL_PID" || status=$?
echo "kestrel ended with status $status"
# Ended and waited for: its id is no longer ours to end.
for i in "${!pids[@]}"; do
    [ "${pids[i]}" = "$KESTREL_PID" ] && unset 'pids[i]'
done
pids=("${pids[@]}")
echo "PASS: undo, redo and the close question with the mouse and the keys"
