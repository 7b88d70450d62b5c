#!/usr/bin/env bash
# Record sheets to PDF at 600 dpi through kestrel-cli: the median wall time of a single sheet and
# of a lance sheet of four designs, beside the median of a sheet of a file that is not there (the
# program starting its Qt helper with the fonts and ending without drawing: the floor) measured
# in the same run in alternation, and the size of each PDF.
# Targets: single sheet under 150 ms, lance sheet under 300 ms, each PDF under 1 MB.
#   bench/sheet_timing.sh [--build DIR] [--runs N]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/common.sh"

build="$repo/build"
runs=21
kestrel_options "bench/sheet_timing.sh [--build DIR] [--runs N]" --build=build/ --runs=runs -- "$@"

kestrel_build "$build" kestrel-cli
cli="$build/bin/kestrel-cli"
fixtures="$repo/tests/fixtures"

kestrel_scratch
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Milliseconds of wall time of one run of the command.
time_once() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
# The median of a file of microseconds, in milliseconds.
median() { kestrel_median | awk '{ printf "%.1f", $1 / 1000 }'; }

start=(sheet "$work/missing.mch" -o "$work/none.pdf")
single=(sheet --dpi 600 "$fixtures/Heavy.mch" -o "$work/single.pdf")
lance=(sheet --dpi 600 "$fixtures/Scout.mch" "$fixtures/Heavy.mch" "$fixtures/Old3025.mch"
    "$fixtures/ClanQuad.mch" -o "$work/lance.pdf")

# A run of each first, so that all find the disk and font caches warm.
for args in start single lance; do
    declare -n a=$args
    "$cli" "${a[@]}" >/dev/null 2>&1 || true
done
: >"$work/start.t"
: >"$work/single.t"
: >"$work/lance.t"
for _ in $(seq "$runs"); do
    time_once "$cli" "${start[@]}" >>"$work/start.t"
    time_once "$cli" "${single[@]}" >>"$work/single.t"
    time_once "$cli" "${lance[@]}" >>"$work/lance.t"
done

floor=$(median <"$work/start.t")
printf '%-34s %10s %10s %10s\n' "run ($runs times each)" "median ms" "x start" "PDF bytes"
printf '%-34s %10s %10s %10s\n' "start (sheet of a missing file)" "$floor" "1.00" "-"
for name in single lance; do
    m=$(median <"$work/$name.t")
    printf '%-34s %10s %10s %10s\n' "sheet $name, PDF at 600 dpi" "$m" \
        "$(kestrel_ratio "$m" "$floor")" \
        "$(stat -c %s "$work/$name.pdf")"
done
