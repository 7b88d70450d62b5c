# The start of every end-to-end test: a virtual X server of the test's own, kestrel started in an
# empty folder, its window found, and helpers for clicking and dragging at client positions.
# Source it with the test's name set in E2E_NAME, after `set -euo pipefail`; the test's first two
# arguments are the kestrel program and the folder for a failure screenshot.

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

kestrel=$(realpath "$1")
artifacts=$(realpath -m "${2:-.}")
rm -f "$artifacts/$E2E_NAME-failure.png"

for tool in Xvfb xdotool xwininfo import convert "${E2E_TOOLS[@]}"; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: run scripts/install-deps.sh" >&2
        exit 1
    fi
done

kestrel_scratch

fail() {
    echo "FAIL: $*" >&2
    mkdir -p "$artifacts"
    import -window root "$artifacts/$E2E_NAME-failure.png" 2>/dev/null &&
        echo "screenshot: $artifacts/$E2E_NAME-failure.png" >&2
    exit 1
}

# wait_for_file PATH: waits up to five seconds for a file with content.
wait_for_file() { kestrel_wait_until 5 test -s "$1"; }

# With E2E_SESSION_BUS=1, a session bus of the test's own, as a desktop would have one: the
# program finds it through DBUS_SESSION_BUS_ADDRESS.
if [ "${E2E_SESSION_BUS:-}" = 1 ]; then
    dbus-daemon --config-file=/usr/share/dbus-1/session.conf --address="unix:path=$work/bus" \
        --nofork --print-address=1 >"$work/bus-address" &
    pids+=("$!")
    wait_for_file "$work/bus-address" || fail "the session bus did not start"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
    export DBUS_SESSION_BUS_ADDRESS
fi

# A virtual screen on a free display; a test needs no window manager unless it asks for one.
kestrel_display "$work"
pids+=("$XVFB_PID")
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
mkdir "$work/designs"
# With E2E_WINDOW_MANAGER=1, twm frames the window as a desktop would: a border and a caption
# whose one button, at its left end, closes the window (WM_DELETE_WINDOW). The keyboard goes
# to the window under the pointer.
if [ "${E2E_WINDOW_MANAGER:-}" = 1 ]; then
    kestrel_window_manager "$work" NoDefaults 'LeftTitleButton ":delete" = f.delete' ||
        fail "twm did not start"
fi
# Client positions are those of the editor's layout; the window manager may place the window
# anywhere, so they are taken from where the client area is now.
kestrel_editor_window "$kestrel" "$work/designs" || fail "the editor window did not appear"
window=$KESTREL_WINDOW
origin_x=$ORIGIN_X
origin_y=$ORIGIN_Y
at() { echo $((origin_x + $1)) $((origin_y + $2)); }

# click X Y [TIMES]: left clicks at a client position, slow enough never to be a double click.
click() {
    xdotool mousemove $(at "$1" "$2") sleep 0.2
    for _ in $(seq "${3:-1}"); do
        xdotool click 1 sleep 0.3
    done
}

# open_energy: a double click on "Energy", the catalogue tree's first row, opens the group and
# selects the row; the row's highlight gives the tree's row top and height, and with them the
# client y of "Medium Laser", the group's sixth entry (the seventh row), left in LASER_Y.
open_energy() {
    xdotool mousemove $(at 36 8) sleep 0.2 click --repeat 2 --delay 100 1
    kestrel_wait_until 5 selected_row || fail "no selected row in the catalogue tree"
    # The group opened under it.
    kestrel_wait_until 5 kestrel_settled "$window" || fail "the tree does not settle"
    local row_top row_height
    read -r row_top row_height <<<"$rows"
    LASER_Y=$((row_top + 6 * row_height + row_height / 2))
    echo "tree rows: top $row_top, height $row_height; Medium Laser at y $LASER_Y"
}
# selected_row: whether the tree shows a selected row; leaves its top and height in rows.
selected_row() {
    rows=$(import -window root -crop "24x60+$((origin_x + 24))+$origin_y" +repage -depth 8 txt:- |
        awk 'NR > 1 { split($1, p, "[,:]"); gsub(/[()]/, "", $2); split($2, c, ",");
                      if (c[3] > c[1] + 60) lit[p[2]]++ }
             END { for (y = 0; y < 60; y++) if (lit[y] > 0) { if (top == "") top = y; bottom = y }
                   if (top != "") print top, bottom - top + 1 }')
    [ -n "$rows" ]
}

# drag X1 Y1 X2 Y2: a drag with the mouse from one client position to another: press, move in
# small steps past the drag distance and on, let go. The steps give Qt events to run its drag on.
drag() {
    local from_x from_y to_x to_y i steps=25
    read -r from_x from_y <<<"$(at "$1" "$2")"
    read -r to_x to_y <<<"$(at "$3" "$4")"
    xdotool mousemove "$from_x" "$from_y"
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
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
# drag_until X1 Y1 X2 Y2 LANDED: drags until the command LANDED succeeds within three seconds of
# a drop, three drags at the most (Escape ends one that did not take); 1 when none took.
drag_until() {
    local attempt
    for attempt in 1 2 3; do
        drag "$1" "$2" "$3" "$4"
        kestrel_wait_until 3 "$5" && return 0
        echo "drag $attempt did not land; once more"
        xdotool key Escape
        kestrel_wait_until 5 kestrel_settled "$window" || true
    done
    return 1
}
