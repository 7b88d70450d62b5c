#!/usr/bin/env bash
# Instruction counts to the first frame: runs kestrel and the empty Qt window under
# valgrind --tool=callgrind through first_frame on a virtual X server, which ends each program at
# its first drawing; callgrind writes its profile as the program ends. Counts repeat to within a
# few thousand instructions from run to run, also on a busy machine, unlike the wall clock.
#   bench/first_frame_instructions.sh [--build DIR] [--before DIR] [--keep DIR]
# --before adds the kestrel of another build; --keep leaves the profiles (callgrind.out.NAME) in
# DIR for callgrind_annotate.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/common.sh"

build="$repo/build"
before=
keep=
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$(realpath -m "$2"); shift 2 ;;
    --before) before=$(realpath -m "$2"); shift 2 ;;
    --keep) keep=$(realpath -m "$2"); shift 2 ;;
    *) echo "usage: bench/first_frame_instructions.sh [--build DIR] [--before DIR] [--keep DIR]" >&2; exit 2 ;;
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
out=${keep:-$work}
mkdir -p "$out"

programs=(empty "$build/bench/empty_window" kestrel "$build/app/kestrel")
[ -n "$before" ] && programs+=(before "$before/app/kestrel")
declare -A counts
for ((i = 0; i < ${#programs[@]}; i += 2)); do
    name=${programs[i]}
    profile="$out/callgrind.out.$name"
    (cd "$work/designs" && "$build/bench/first_frame" valgrind --tool=callgrind \
        --callgrind-out-file="$profile" "${programs[i + 1]}" >/dev/null)
    # The profile is complete once valgrind has ended.
    for _ in $(seq 100); do
        grep -q '^totals:\|^summary:' "$profile" 2>/dev/null && break
        sleep 0.1
    done
    counts[$name]=$(awk '/^(summary|totals):/ {print $2; exit}' "$profile")
done

echo "instructions to the first frame (callgrind):"
for name in empty before kestrel; do
    [ -n "${counts[$name]:-}" ] || continue
    printf "  %-16s %6.1f M   ratio %.2f\n" "$name" "$(awk -v c="${counts[$name]}" 'BEGIN {print c / 1e6}')" \
        "$(awk -v c="${counts[$name]}" -v e="${counts[empty]}" 'BEGIN {print c / e}')"
done
