#!/usr/bin/env bash
# Builds the design-file fuzzer (clang, libFuzzer, address and undefined-behaviour sanitizers)
# and runs it for the given number of seconds.
#   scripts/fuzz.sh 60
# A finding (a crash, a sanitizer report, a broken check) ends the run with a non-zero status
# and leaves the input that caused it in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS}

"$(pwd)/scripts/install-deps.sh"

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz

# New inputs go to the first folder (not in git); the seeds and the test fixtures are only read.
mkdir -p fuzz/corpus-run build-fuzz/findings
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
build-fuzz/fuzz_design -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict=fuzz/mch.dict -artifact_prefix=build-fuzz/findings/ -print_final_stats=1 \
    fuzz/corpus-run fuzz/corpus tests/fixtures
