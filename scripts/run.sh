#!/usr/bin/env bash
# Installs what is missing, builds Kestrel's programs (kestrel and kestrel-cli with its Qt
# helper) and starts the editor. The editor keeps its design folders (3025, IS, Clan) in the
# folder it is started from: this script starts it in the folder you run the script from.
# Arguments go to the editor (a design file to open, --documents, --help).
#   scripts/run.sh [ARGUMENTS...]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

"$repo/scripts/install-deps.sh"
build="$repo/build"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target kestrel kestrel-cli
exec "$build/app/kestrel" "$@"
