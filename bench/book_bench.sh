#!/usr/bin/env bash
# Books through kestrel-cli: 12, 100 and (with --large) 1,000 designs, one sheet a page and
# --lance, each at the default -j and at -j 1: the median wall time and the highest peak memory
# (resident set) of the runs, and the time per sheet against the median of single `sheet` runs
# to PDF, timed in alternation in the same run. Targets: 100 sheets under 2 s and 1,000 under
# 20 s on 8 cores, a 1,000-design book well under 200 MB.
#
# With --before DIR (a build of the tree before the page writing got cheaper), also `sheet` to
# PNG at 300 dpi and to PDF at 1200 dpi with both builds, in alternation: the ratio of the
# medians after / before, the peak memory of each, and the pixels that differ (the PNGs
# themselves, and the PDFs as poppler renders them at 300 and 600 dpi), which must be 0.
#   bench/book_bench.sh [--build DIR] [--before DIR] [--runs N] [--large]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/common.sh"

build="$repo/build"
before=
runs=7
large=
kestrel_options "bench/book_bench.sh [--build DIR] [--before DIR] [--runs N] [--large]" \
    --build=build/ --before=before/ --runs=runs --large=large! -- "$@"

kestrel_build "$build" kestrel-cli pixel_diff
cli="$build/bin/kestrel-cli"
diff_tool="$build/bench/pixel_diff"
fixtures="$repo/tests/fixtures"

kestrel_scratch
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen

# A folder of N designs, the fixtures over and over under names in order.
make_folder() {
    local n=$1 folder="$work/designs$1" i=0 f
    mkdir -p "$folder"
    while [ "$i" -lt "$n" ]; do
        for f in "$fixtures"/*.mch; do
            [ "$i" -lt "$n" ] || break
            cp "$f" "$folder/$(printf %05d "$i")-$(basename "$f")"
            i=$((i + 1))
        done
    done
    echo "$folder"
}

# One run of the command: "SECONDS PEAK_KB" on standard output (GNU time's own wall time has
# hundredths of a second only).
measure() {
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo "$(((end - start) / 1000)) $(cat "$work/time")" | awk '{ printf "%.6f %s\n", $1 / 1e6, $2 }'
}

# The median of the first column and the highest of the second, of a file of runs.
summary() {
    local seconds peak
    seconds=$(cut -d' ' -f1 <"$1" | kestrel_median)
    peak=$(cut -d' ' -f2 <"$1" | sort -n | tail -1)
    echo "$seconds $peak"
}

sizes=(12 100)
[ -n "$large" ] && sizes+=(1000)
single=(sheet "$fixtures/Heavy.mch" -o "$work/single.pdf")
"$cli" "${single[@]}"
: >"$work/single.t"
echo "designs  layout  jobs  wall s  peak MB  ms/sheet  x single sheet run"
for n in "${sizes[@]}"; do
    folder=$(make_folder "$n")
    for layout in single lance; do
        flags=()
        [ "$layout" = lance ] && flags=(--lance)
        for jobs in default 1; do
            j=()
            [ "$jobs" = 1 ] && j=(-j 1)
            args=(book "${flags[@]}" "${j[@]}" "$folder" -o "$work/book.pdf")
            "$cli" "${args[@]}" 2>/dev/null
            : >"$work/book.t"
            for _ in $(seq "$runs"); do
                measure "$cli" "${args[@]}" >>"$work/book.t"
                measure "$cli" "${single[@]}" >>"$work/single.t"
            done
            read -r seconds peak < <(summary "$work/book.t")
            read -r one _ < <(summary "$work/single.t")
            awk -v n="$n" -v l="$layout" -v j="$jobs" -v s="$seconds" -v p="$peak" -v o="$one" \
                'BEGIN { printf "%7d  %-6s  %-7s %6.2f  %7.1f  %8.2f  %.3f\n",
                         n, l, j, s, p / 1024, 1000 * s / n, (s / n) / o }'
        done
    done
done
read -r one peak < <(summary "$work/single.t")
awk -v s="$one" -v p="$peak" \
    'BEGIN { printf "a single sheet run (PDF, 300 dpi): %.3f s, peak %.1f MB\n", s, p / 1024 }'

[ -n "$before" ] || exit 0

# The same sheet with the build before and this one.
old="$before/bin/kestrel-cli"
echo
echo "sheet            before s  after s  ratio  peak MB before/after  differing pixels"
compare_pixels() {
    "$diff_tool" "$1" "$2" | cut -d' ' -f1
}
for format in png300 pdf1200; do
    case $format in
    png300) ext=png words=(--dpi 300) ;;
    pdf1200) ext=pdf words=(--dpi 1200) ;;
    esac
    : >"$work/old.t"
    : >"$work/new.t"
    for _ in $(seq "$runs"); do
        measure "$old" sheet "${words[@]}" "$fixtures/Heavy.mch" -o "$work/old.$ext" >>"$work/old.t"
        measure "$cli" sheet "${words[@]}" "$fixtures/Heavy.mch" -o "$work/new.$ext" >>"$work/new.t"
    done
    read -r olds oldp < <(summary "$work/old.t")
    read -r news newp < <(summary "$work/new.t")
    if [ "$ext" = png ]; then
        pixels=$(compare_pixels "$work/old.png" "$work/new.png")
    else
        pixels=
        for dpi in 300 600; do
            pdftoppm -r "$dpi" -singlefile "$work/old.pdf" "$work/old-r"
            pdftoppm -r "$dpi" -singlefile "$work/new.pdf" "$work/new-r"
            pixels+="${dpi} dpi: $(compare_pixels "$work/old-r.ppm" "$work/new-r.ppm")  "
        done
    fi
    awk -v f="$format" -v a="$olds" -v b="$news" -v pa="$oldp" -v pb="$newp" -v d="$pixels" \
        'BEGIN { printf "%-15s  %8.3f  %7.3f  %5.2f  %6.1f / %-6.1f         %s\n",
                 f, a, b, b / a, pa / 1024, pb / 1024, d }'
done
