# The start of every end-to-end test: a virtual X server of the test's own, kestrel started in an
# empty folder, its window found, and helpers for clicking at client positions. Source it with
# the test's name set in E2E_NAME, after `set -euo pipefail`; the test's first two arguments are
# the kestrel program and the folder for a failure screenshot.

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

# A virtual screen on a free display; the test needs no window manager.
kestrel_display "$work"
pids+=("$XVFB_PID")
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
mkdir "$work/designs"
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
