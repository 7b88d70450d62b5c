#!/usr/bin/env bash
# Start-up timing: the median time from process start to the first frame on the screen, and the
# median peak memory up to that frame, for kestrel and for an empty Qt window, each started the
# same way in alternation on one virtual X server, with a session bus of the run's own running
# (as on a desktop, where Qt's accessibility bridge meets one as the first widget is made). With
# --before, a second kestrel build (an older commit) takes its turn in every round too, so that
# before and after come from one run.
# The targets: kestrel's first frame within 1.3 times the empty window's, its peak memory within
# 1.3 times.
# With --instructions, each program runs once under valgrind --tool=callgrind instead, and the
# instructions to its first frame are printed: unlike the wall clock they repeat to within some
# ten thousand from run to run, also on a busy machine. --keep DIR leaves the profiles there
# (callgrind.out.NAME) for callgrind_annotate.
#   bench/startup.sh [--build DIR] [--before DIR] [--runs N] [--instructions [--keep DIR]]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/common.sh"

build="$repo/build"
before=
runs=41
instructions=
keep=
kestrel_options "bench/startup.sh [--build DIR] [--before DIR] [--runs N] [--instructions [--keep DIR]]" \
    --build=build/ --before=before/ --runs=runs --instructions=instructions! --keep=keep/ -- "$@"

"$repo/scripts/install-deps.sh"
kestrel_build "$build" kestrel empty_window first_frame
[ -z "$before" ] || [ -x "$before/app/kestrel" ] || { echo "no kestrel in $before" >&2; exit 2; }

kestrel_scratch
kestrel_display "$work"
pids+=("$XVFB_PID")
mkdir "$work/designs"

# The session bus: a dbus-daemon of this run's own, which tells its address on a descriptor of
# its own, and ends with the run (by its process id, as the X server does).
dbus-daemon --session --nofork --address="unix:path=$work/bus" --print-address=3 \
    3>"$work/bus-address" 2>"$work/bus.log" &
pids+=("$!")
for _ in $(seq 100); do
    [ -s "$work/bus-address" ] && break
    sleep 0.05
done
[ -s "$work/bus-address" ] || { echo "the session bus did not start" >&2; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus-address")
export DBUS_SESSION_BUS_ADDRESS

first_frame="$build/bench/first_frame"
time_once() { (cd "$work/designs" && "$first_frame" "$@"); }

programs=(empty "$build/bench/empty_window" kestrel "$build/app/kestrel")
[ -n "$before" ] && programs+=(before "$before/app/kestrel")

if [ -n "$instructions" ]; then
    out=${keep:-$work}
    mkdir -p "$out"
    declare -A counts
    for ((i = 0; i < ${#programs[@]}; i += 2)); do
        profile="$out/callgrind.out.${programs[i]}"
        time_once valgrind --tool=callgrind --callgrind-out-file="$profile" "${programs[i + 1]}" >/dev/null
        # Valgrind writes the profile as the program ends, a moment after first_frame returns.
        for _ in $(seq 100); do
            grep -q '^summary:' "$profile" 2>/dev/null && break
            sleep 0.1
        done
        counts[${programs[i]}]=$(awk '/^summary:/ {print $2; exit}' "$profile")
    done
    echo "instructions to the first frame (callgrind):"
    for name in empty before kestrel; do
        [ -n "${counts[$name]:-}" ] || continue
        awk -v n="$name" -v c="${counts[$name]}" -v e="${counts[empty]}" \
            'BEGIN {printf "  %-16s %6.1f M   ratio %.2f\n", n, c / 1e6, c / e}'
    done
    exit 0
fi

# One run of each first, so that all find the disk and font caches warm.
for ((i = 1; i < ${#programs[@]}; i += 2)); do time_once "${programs[i]}" >/dev/null; done
for _ in $(seq "$runs"); do
    for ((i = 0; i < ${#programs[@]}; i += 2)); do
        time_once "${programs[i + 1]}" >>"$work/${programs[i]}"
    done
done

# median FILE COLUMN
median() { awk -v c="$2" '{print $c}' "$1" | kestrel_median; }
empty_ms=$(median "$work/empty" 1)
empty_kb=$(median "$work/empty" 2)
echo "start-up to first frame, medians of $runs runs each:"
printf "  %-16s %8s ms %8s kB\n" "empty Qt window" "$empty_ms" "$empty_kb"
for name in before kestrel; do
    [ -f "$work/$name" ] || continue
    ms=$(median "$work/$name" 1)
    kb=$(median "$work/$name" 2)
    label=kestrel
    [ "$name" = before ] && label="kestrel (before)"
    printf "  %-16s %8s ms %8s kB   ratio %s time, %s memory\n" "$label" "$ms" "$kb" \
        "$(kestrel_ratio "$ms" "$empty_ms")" "$(kestrel_ratio "$kb" "$empty_kb")"
done
time_ratio=$(kestrel_ratio "$(median "$work/kestrel" 1)" "$empty_ms")
memory_ratio=$(kestrel_ratio "$(median "$work/kestrel" 2)" "$empty_kb")
echo "  targets: time at most 1.30, memory at most 1.30 (with a session bus)"
awk -v t="$time_ratio" -v m="$memory_ratio" 'BEGIN {exit !(t <= 1.30 && m <= 1.30)}'
