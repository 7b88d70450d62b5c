#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, address and undefined-behaviour sanitizers) and runs
# each for the given number of seconds: fuzz_design reads design files, fuzz_sheet draws the
# record sheet of each valid design it reads.
#   scripts/fuzz.sh 60
# A finding (a crash, a sanitizer report, a broken check) ends the run with a non-zero status
# and leaves the input that caused it in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS}

"$(pwd)/scripts/install-deps.sh"

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz

# New inputs go to the first folder of each target (not in git); the seeds and the test fixtures
# are only read.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in design sheet; do
    mkdir -p "fuzz/corpus-run/$target" build-fuzz/findings
    echo "fuzz_$target: $seconds seconds"
    "build-fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -dict=fuzz/mch.dict -artifact_prefix="build-fuzz/findings/$target-" -print_final_stats=1 \
        "fuzz/corpus-run/$target" fuzz/corpus tests/fixtures
done
