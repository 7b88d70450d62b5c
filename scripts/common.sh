# Helpers for the scripts that build Kestrel and start it on a virtual X server; source it.

# The editor's window title, whatever the version (the title is "Kestrel v" and the version).
KESTREL_TITLE='^Kestrel v[0-9][0-9.]*[a-z]*$'

# kestrel_build DIR TARGET...: configures DIR once, then builds the targets quietly, showing
# the build's output only when it fails.
kestrel_build() {
    local build=$1
    shift
    local repo
    repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    local log
    log=$(mktemp)
    if { [ -f "$build/build.ninja" ] ||
        cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo; } >"$log" 2>&1 &&
        cmake --build "$build" --target "$@" >>"$log" 2>&1; then
        rm -f "$log"
        return 0
    fi
    cat "$log"
    rm -f "$log"
    return 1
}

# kestrel_display WORK: starts Xvfb on a free display, exports DISPLAY and a private
# XDG_RUNTIME_DIR below WORK, and leaves the server's process id in XVFB_PID.
kestrel_display() {
    local work=$1
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    XVFB_PID=$!
    for _ in $(seq 50); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(cat "$work/display")"
    # The number is written once the server listens; still, wait until it answers.
    for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# kestrel_editor_window KESTREL FOLDER: starts the kestrel program in FOLDER on $DISPLAY and waits
# for its window; leaves the program's process id in KESTREL_PID (also when no window appears),
# the window in KESTREL_WINDOW and the top-left corner of its client area, where the editor's
# layout positions count from, in ORIGIN_X and ORIGIN_Y. Returns 1 when no window appears.
kestrel_editor_window() {
    (cd "$2" && QT_QPA_PLATFORM=xcb exec "$1") &
    KESTREL_PID=$!
    KESTREL_WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name "$KESTREL_TITLE" |
        head -n 1) || return 1
    [ -n "$KESTREL_WINDOW" ] || return 1
    sleep 1
    ORIGIN_X=$(xwininfo -id "$KESTREL_WINDOW" | awk '/Absolute upper-left X/ {print $4}')
    ORIGIN_Y=$(xwininfo -id "$KESTREL_WINDOW" | awk '/Absolute upper-left Y/ {print $4}')
}
