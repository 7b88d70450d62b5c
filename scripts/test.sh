#!/usr/bin/env bash
# Installs what is missing, builds Kestrel and runs every test through ctest.
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   address and undefined-behaviour sanitizer build in build-asan/
#   scripts/test.sh --release    Release build in build-release/
# With KESTREL_WERROR=ON in the environment (as in CI) our own code's warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

"$(pwd)/scripts/install-deps.sh"

build_dir=build
build_type=RelWithDebInfo
extra=()
case "${1:-}" in
"") ;;
--sanitize) build_dir=build-asan extra=(-DKESTREL_SANITIZE=ON) ;;
--release) build_dir=build-release build_type=Release ;;
*) echo "usage: scripts/test.sh [--sanitize | --release]" >&2; exit 2 ;;
esac

jobs=$(nproc)
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
    -DKESTREL_WERROR="${KESTREL_WERROR:-OFF}" "${extra[@]}"
cmake --build "$build_dir" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
