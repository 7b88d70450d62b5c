#!/usr/bin/env bash
# Command-line timing: kestrel-cli check over many design files, against the floor of reading
# the same files with cat, and against kestrel-cli built from an earlier revision, all in one
# run and in alternation; the start-up, a check of one file against cat of it; then the scaling
# of -j N on N cores beside what the machine gives N processes; then load_bench of both
# revisions. Every figure is a median.
#   bench/check_bench.sh [--build DIR] [--before REV] [--files N] [--runs N] [--cores LIST]
#                        [--startup-runs N]
# --cores names the cores to pin to (taskset -c syntax, at least 8 for the scaling table); the
# single-core runs use the first of them.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/common.sh"

build="$repo/build"
before=
files=10000
runs=11
startup_runs=201
cores=7-14
kestrel_options "bench/check_bench.sh [--build DIR] [--before REV] [--files N] [--runs N] [--cores LIST] [--startup-runs N]" \
    --build=build/ --before=before --files=files --runs=runs --cores=cores \
    --startup-runs=startup_runs -- "$@"

# Others may build on this machine too.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-6}
kestrel_build "$build" kestrel-cli load_bench busy_loop timed_run
busy="$build/bench/busy_loop"
timer="$build/bench/timed_run"
kestrel_scratch

# The cores as a list of numbers, in the order given.
mapfile -t core_list < <(python3 -c '
import sys
for part in sys.argv[1].split(","):
    a, _, b = part.partition("-")
    for c in range(int(a), int(b or a) + 1): print(c)' "$cores")
first_core=${core_list[0]}

# The program lies in bin/ of the build folder, or in cli/ in a build of an earlier layout.
cli_in() { if [ -x "$1/bin/kestrel-cli" ]; then echo "$1/bin/kestrel-cli"; else echo "$1/cli/kestrel-cli"; fi; }
after_cli=$(cli_in "$build")
before_cli=
if [ -n "$before" ]; then
    mkdir "$work/before"
    git -C "$repo" archive "$before" | tar -x -C "$work/before"
    # Its own tree's helper, so that it builds the earlier sources and not these.
    (source "$work/before/scripts/common.sh" && kestrel_build "$work/before/build" kestrel-cli load_bench)
    before_cli=$(cli_in "$work/before/build")
fi

# The four example designs, copied over and over under names of their own.
mkdir "$work/designs"
designs=(Scout Heavy ClanQuad Old3025)
for ((i = 0; i < files; ++i)); do
    design=${designs[i % 4]}
    cp "$repo/tests/fixtures/$design.mch" "$work/designs/$i-$design.mch"
done
cd "$work/designs"
mapfile -t names < <(ls)
printf '%s\n' "${names[@]}" >"$work/all"

# timed CORES PROGRAM [ARG...] [--and CORES PROGRAM [ARG...]]...: the wall time of the programs,
# started at once, each pinned to its cores (bench/TimedRun.cpp). The file names go as @FILE,
# read by the timer before it starts the clock: a shell passing 10,000 names on a command line
# would spend longer on that than kestrel-cli -j 8 on the files.
timed() { "$timer" "$@" || true; }
rate() { echo "scale=0; $files / $1" | bc; }
ratio() { kestrel_ratio "$@"; }

# The same bytes, or nothing to compare.
"$after_cli" check -j 1 "${names[@]}" >"$work/after.jsonl" || true
"$after_cli" check -j "${#core_list[@]}" "${names[@]}" >"$work/after-j.jsonl" || true
cmp -s "$work/after.jsonl" "$work/after-j.jsonl" || { echo "-j changes the output" >&2; exit 1; }
if [ -n "$before_cli" ]; then
    "$before_cli" check "${names[@]}" >"$work/before.jsonl" || true
    cmp -s "$work/before.jsonl" "$work/after.jsonl" || { echo "output differs from $before" >&2; exit 1; }
fi

for ((r = 0; r < runs; ++r)); do
    timed "$first_core" cat @"$work/all" >>"$work/floor.t"
    [ -n "$before_cli" ] && timed "$first_core" "$before_cli" check @"$work/all" >>"$work/before.t"
    timed "$first_core" "$after_cli" check -j 1 @"$work/all" >>"$work/after.t"
done

echo "kestrel-cli check, $files files, one core ($first_core), median of $runs:"
printf '| %-24s | %10s | %12s | %14s |\n' run seconds "files/s" "× floor time"
floor=$(kestrel_median <"$work/floor.t")
printf '| %-24s | %10s | %12s | %14s |\n' "cat (floor)" "$floor" "$(rate "$floor")" 1.00
if [ -n "$before_cli" ]; then
    b=$(kestrel_median <"$work/before.t")
    printf '| %-24s | %10s | %12s | %14s |\n' "check ($before)" "$b" "$(rate "$b")" "$(ratio "$b" "$floor")"
fi
a=$(kestrel_median <"$work/after.t")
printf '| %-24s | %10s | %12s | %14s |\n' "check -j 1 (this tree)" "$a" "$(rate "$a")" "$(ratio "$a" "$floor")"
[ -n "$before_cli" ] && echo "files per second, this tree against $before: $(ratio "$b" "$a")×"

echo
# The start-up: everything a check of one file does before and after its file, against cat.
one_file=${names[0]}
for ((r = 0; r < startup_runs; ++r)); do
    timed "$first_core" cat "$one_file" >>"$work/start-floor.t"
    [ -n "$before_cli" ] && timed "$first_core" "$before_cli" check "$one_file" >>"$work/start-before.t"
    timed "$first_core" "$after_cli" check "$one_file" >>"$work/start-after.t"
done
ms() { echo "scale=2; $1 * 1000 / 1" | bc; }
echo "kestrel-cli check of one file, one core ($first_core), median of $startup_runs:"
printf '| %-24s | %10s | %14s |\n' run ms "× cat"
sf=$(kestrel_median <"$work/start-floor.t")
printf '| %-24s | %10s | %14s |\n' "cat (floor)" "$(ms "$sf")" 1.00
if [ -n "$before_cli" ]; then
    sb=$(kestrel_median <"$work/start-before.t")
    printf '| %-24s | %10s | %14s |\n' "check ($before)" "$(ms "$sb")" "$(ratio "$sb" "$sf")"
fi
sa=$(kestrel_median <"$work/start-after.t")
printf '| %-24s | %10s | %14s |\n' "check (this tree)" "$(ms "$sa")" "$(ratio "$sa" "$sf")"

echo
# split N: the same files in N shares, one process per share on a core of its own, all at once;
# what the machine gives N independent checks, the reference for -j N.
for n in 1 2 4 8; do
    for ((k = 0; k < n; ++k)); do
        for ((i = k; i < files; i += n)); do echo "${names[i]}"; done >"$work/share$n-$k"
    done
done
# together N PROGRAM [ARG...]: N copies at once, copy k on the k-th core; {k} in an argument
# stands for k.
together() {
    local n=$1 k words=()
    shift
    for ((k = 0; k < n; ++k)); do
        [ "$k" -gt 0 ] && words+=(--and)
        words+=("${core_list[k]}" "${@//\{k\}/$k}")
    done
    timed "${words[@]}"
}
split() { together "$1" "$after_cli" check -j 1 @"$work/share$1-{k}"; }
# The machine's own ceiling: N copies of a busy loop (the same fixed work each, no memory, no
# system call), and N cats of a share each of the files, beside one of them alone.
busy_copies() { together "$1" "$busy"; }
cat_split() { together "$1" cat @"$work/share$1-{k}"; }

echo "kestrel-cli check -j N on the first N of cores $cores, against N processes checking a"
echo "share each at the same time (split); beside them what the machine gives N processes on"
echo "those cores: N busy loops (busy ×N: their work per second against one loop alone) and N"
echo "cats of a share each (cat ×N, against one cat of all). With --before, that revision's"
echo "-j N and its speedup too. In alternation, median of $runs:"
printf '| %3s | %9s | %9s | %8s | %9s | %10s | %7s | %7s | %15s |' N "-j N s" "files/s" speedup \
    "split s" "split/-j N" "busy ×N" "cat ×N" "speedup/busy ×N"
[ -n "$before_cli" ] && printf ' %12s | %14s |' "before -j N s" "before speedup"
echo
t1=
b1=
c1=
tb1=
for n in 1 2 4 8; do
    [ "$n" -le "${#core_list[@]}" ] || break
    set_n=$(IFS=,; echo "${core_list[*]:0:n}")
    rm -f "$work/j$n" "$work/split$n" "$work/busy$n" "$work/cat$n" "$work/before-j$n"
    for ((r = 0; r < runs; ++r)); do
        timed "$set_n" "$after_cli" check -j "$n" @"$work/all" >>"$work/j$n"
        [ -n "$before_cli" ] && timed "$set_n" "$before_cli" check -j "$n" @"$work/all" >>"$work/before-j$n"
        split "$n" >>"$work/split$n"
        busy_copies "$n" >>"$work/busy$n"
        cat_split "$n" >>"$work/cat$n"
    done
    t=$(kestrel_median <"$work/j$n")
    sp=$(kestrel_median <"$work/split$n")
    bn=$(kestrel_median <"$work/busy$n")
    cn=$(kestrel_median <"$work/cat$n")
    [ -z "$t1" ] && t1=$t b1=$bn c1=$cn
    speedup=$(ratio "$t1" "$t")
    busy_n=$(echo "scale=2; $n * $b1 / $bn" | bc)
    printf '| %3s | %9s | %9s | %8s | %9s | %10s | %7s | %7s | %15s |' "$n" "$t" "$(rate "$t")" \
        "$speedup" "$sp" "$(ratio "$sp" "$t")" "$busy_n" "$(ratio "$c1" "$cn")" \
        "$(ratio "$speedup" "$busy_n")"
    if [ -n "$before_cli" ]; then
        tb=$(kestrel_median <"$work/before-j$n")
        [ -z "$tb1" ] && tb1=$tb
        printf ' %12s | %14s |' "$tb" "$(ratio "$tb1" "$tb")"
    fi
    echo
done

echo
echo "load_bench on core $first_core (the files in memory, then from disk):"
bench_args=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true)
for label in before after; do
    if [ "$label" = before ]; then
        [ -n "$before" ] || continue
        bin="$work/before/build/bench/load_bench"
    else
        bin="$build/bench/load_bench"
    fi
    taskset -c "$first_core" "$bin" "${bench_args[@]}" 2>/dev/null | awk -v l="$label" '
        /_median/ { t[$1] = $2 }
        END {
            raw = t["RawRead_median"]; load = t["LoadAndValidate_median"];
            mem = t["ReadAndValidateInMemory_median"];
            printf "%-6s RawRead %.0f ns, LoadAndValidate %.0f ns, InMemory %.0f ns: load %.2f× the raw read\n",
                l, raw, load, mem, load / raw
        }'
done
