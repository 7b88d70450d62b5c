#!/usr/bin/env bash
# Start-up timing: the median time from process start to the first frame on the screen, for
# kestrel and for an empty Qt window, each started the same way in alternation on one virtual
# X server. The target is kestrel within 1.3 times the empty window.
#   bench/startup.sh [--build DIR] [--runs N]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/common.sh"

build="$repo/build"
runs=21
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$(realpath -m "$2"); shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    *) echo "usage: bench/startup.sh [--build DIR] [--runs N]" >&2; exit 2 ;;
    esac
done

"$repo/scripts/install-deps.sh"
kestrel_build "$build" kestrel empty_window first_frame

work=$(mktemp -d)
XVFB_PID=
cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
kestrel_display "$work"
mkdir "$work/designs"

first_frame="$build/bench/first_frame"
time_once() { (cd "$work/designs" && "$first_frame" "$1"); }

# One run of each first, so that both find the disk and font caches warm.
time_once "$build/bench/empty_window" >/dev/null
time_once "$build/app/kestrel" >/dev/null
for _ in $(seq "$runs"); do
    time_once "$build/bench/empty_window" >>"$work/empty"
    time_once "$build/app/kestrel" >>"$work/kestrel"
done

median() { sort -n "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
empty=$(median "$work/empty")
kestrel=$(median "$work/kestrel")
ratio=$(awk -v k="$kestrel" -v e="$empty" 'BEGIN {printf "%.2f", k / e}')
echo "start-up to first frame, median of $runs runs each:"
echo "  empty Qt window  ${empty} ms"
echo "  kestrel          ${kestrel} ms"
echo "  ratio            ${ratio} (target: at most 1.30)"
awk -v r="$ratio" 'BEGIN {exit !(r <= 1.30)}'
