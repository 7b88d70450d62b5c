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

# kestrel_options USAGE SPEC... -- ARG...: reads a script's options ARG... into the variables the
# SPECs name and exits with USAGE (status 2) at anything else. A SPEC is --name=VARIABLE for an
# option with a value, --name=VARIABLE/ for a path (made absolute), --name=VARIABLE! for a switch
# (the variable is set to 1).
kestrel_options() {
    local usage=$1 spec
    local -A specs=()
    shift
    while [ "$1" != -- ]; do
        specs[${1%%=*}]=${1#*=}
        shift
    done
    shift
    while [ $# -gt 0 ]; do
        spec=${specs[${1:-?}]:-}
        if [ -z "$spec" ] || { [[ $spec != *! ]] && [ $# -lt 2 ]; }; then
            echo "usage: $usage" >&2
            exit 2
        fi
        case "$spec" in
        *!) printf -v "${spec%!}" 1; shift ;;
        */) printf -v "${spec%/}" '%s' "$(realpath -m "$2")"; shift 2 ;;
        *) printf -v "$spec" '%s' "$2"; shift 2 ;;
        esac
    done
}

# kestrel_median: the median of the numbers on standard input, one a line, as written there; of
# an even count the mean of the middle two; nothing for none.
kestrel_median() {
    sort -g | awk '{ v[NR] = $1 }
        END { if (NR % 2) print v[(NR + 1) / 2]; else if (NR) print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# kestrel_ratio A B: A / B, rounded to two decimals.
kestrel_ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# kestrel_display WORK: starts Xvfb on a free display (one that does not reset, and so refuse
# connections, each time its last client goes), exports DISPLAY and a private
# XDG_RUNTIME_DIR below WORK, and leaves the server's process id in XVFB_PID. A server that
# ends or never answers (another program on the machine took its display, or removed its
# socket) is replaced by a new one, up to three times; returns 1 when none answers.
kestrel_display() {
    local work=$1 attempt
    for attempt in 1 2 3; do
        rm -f "$work/display"
        Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
        XVFB_PID=$!
        for _ in $(seq 50); do
            [ -s "$work/display" ] && break
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        if [ -s "$work/display" ]; then
            export DISPLAY=":$(cat "$work/display")"
            # The number is written once the server listens; still, wait until it answers.
            for _ in $(seq 50); do
                kill -0 "$XVFB_PID" 2>/dev/null || break
                if xdpyinfo >/dev/null 2>&1; then
                    export XDG_RUNTIME_DIR="$work/runtime"
                    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
                    return 0
                fi
                sleep 0.1
            done
        fi
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    done
    echo "kestrel_display: no virtual X server answered" >&2
    return 1
}

# kestrel_window_manager WORK [LINE...]: starts twm on $DISPLAY with the classic frame the layout
# assumes (a 4-pixel border and a 19-pixel caption) and the further twmrc lines given, adds its
# process id to pids and waits until it runs, so that it frames the windows that map from then
# on; its twmrc goes in WORK. Returns 1 when it does not start.
kestrel_window_manager() {
    local work=$1
    shift
    {
        cat <<'EOF'
BorderWidth 4
TitleFont "-misc-fixed-medium-r-normal--13-*-*-*-*-*-*-*"
FramePadding 1
ButtonIndent 1
UsePPosition "on"
RandomPlacement
NoGrabServer
Color {
    BorderColor "gray40"
    TitleBackground "navy"
    TitleForeground "white"
}
EOF
        printf '%s\n' "$@"
    } >"$work/twmrc"
    LANG=C twm -f "$work/twmrc" >/dev/null 2>&1 &
    pids+=("$!")
    # twm's own windows below the root tell that it runs.
    kestrel_wait_until 5 eval '[ "$(xwininfo -root -children | grep -c "^ *0x")" -gt 0 ]'
}

# kestrel_stop_started: ends the processes whose ids the caller's array pids holds, the last
# started first (an editor before its X server), each by its own process id, and waits for
# each; nothing else is touched.
kestrel_stop_started() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
}

# kestrel_scratch: a fresh temporary folder in work and an empty pids; when the script exits, the
# processes it added to pids end (kestrel_stop_started: an editor before its X server) and the
# folder goes, unless KESTREL_KEEP_WORK is set (then its name is printed, to look inside).
kestrel_scratch() {
    work=$(mktemp -d)
    pids=()
    trap kestrel_cleanup EXIT
}
kestrel_cleanup() {
    kestrel_stop_started
    if [ -n "${KESTREL_KEEP_WORK:-}" ]; then
        echo "kept: $work" >&2
    else
        rm -rf "$work"
    fi
}

# kestrel_wait_until SECONDS COMMAND [ARG...]: runs the command every tenth of a second until it
# succeeds (returns 0) or SECONDS (a whole number) have passed (returns 1).
kestrel_wait_until() {
    local tries=$(($1 * 10)) i
    shift
    for ((i = 0; i < tries; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# kestrel_settled WINDOW: true when the window shows a picture (more than one colour) that two
# looks a tenth of a second apart find the same: it has drawn, and is not drawing still.
kestrel_settled() {
    local first second
    first=$(import -window "$1" rgb:- 2>/dev/null | md5sum) || return 1
    sleep 0.1
    second=$(import -window "$1" rgb:- 2>/dev/null | md5sum) || return 1
    [ "$first" = "$second" ] || return 1
    [ "$(import -window "$1" -format '%k' info: 2>/dev/null)" -gt 1 ]
}

# kestrel_editor_window KESTREL FOLDER: starts the kestrel program in FOLDER on $DISPLAY and waits
# for its window to show a settled picture (kestrel_settled); leaves the program's process id in
# KESTREL_PID and adds it to pids, so that kestrel_stop_started ends it (also when no window
# appears); leaves the window in KESTREL_WINDOW and the top-left corner of its client area, where
# the editor's layout positions count from, in ORIGIN_X and ORIGIN_Y. Returns 1 when no window
# appears.
kestrel_editor_window() {
    (cd "$2" && QT_QPA_PLATFORM=xcb exec "$1") &
    KESTREL_PID=$!
    pids+=("$KESTREL_PID")
    KESTREL_WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --name "$KESTREL_TITLE" |
        head -n 1) || return 1
    [ -n "$KESTREL_WINDOW" ] || return 1
    kestrel_wait_until 10 kestrel_settled "$KESTREL_WINDOW" || return 1
    ORIGIN_X=$(xwininfo -id "$KESTREL_WINDOW" | awk '/Absolute upper-left X/ {print $4}')
    ORIGIN_Y=$(xwininfo -id "$KESTREL_WINDOW" | awk '/Absolute upper-left Y/ {print $4}')
}
