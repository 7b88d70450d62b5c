#!/usr/bin/env bash
# The kestrel program's command line as a shell sees it: --help and --version on standard output
# with nothing on standard error, a command line it cannot run, and no display at all.
#   tests/app/command_line.sh KESTREL
set -euo pipefail
kestrel=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
cd "$work"

# run EXPECTED_STATUS ARGS...: runs kestrel without a display, its output in out and err.
run() {
    local expected=$1 status=0
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" \
        "$kestrel" "$@" >out 2>err || status=$?
    [ "$status" = "$expected" ] || fail "kestrel $* exits $status, not $expected: $(cat err)"
}

run 0 --help
head -n 1 out | grep -qx 'Usage: kestrel \[--documents\] \[FILE.mch\]' || fail "--help: $(cat out)"
[ ! -s err ] || fail "--help wrote to standard error: $(cat err)"
run 0 --version
grep -qx 'kestrel [0-9][0-9.]*[a-z]*' out || fail "--version: $(cat out)"
[ ! -s err ] || fail "--version wrote to standard error: $(cat err)"

# Without a display: one line that says so, instead of Qt's advice to reinstall.
for display in unset :99999; do
    settings=(-u DISPLAY)
    [ "$display" = unset ] || settings=(DISPLAY="$display")
    status=0
    env -u WAYLAND_DISPLAY "${settings[@]}" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work" \
        "$kestrel" some.mch >out 2>err || status=$?
    [ "$status" = 1 ] || fail "without a display ($display) kestrel exits $status"
    [ "$(wc -l <err)" = 1 ] || fail "without a display: $(cat err)"
    grep -q '^kestrel: the editor needs a graphical display' err || fail "no display: $(cat err)"
    [ ! -s out ] || fail "without a display kestrel wrote $(cat out)"
done
[ ! -e 3025 ] || fail "kestrel without a display made its design folders"

# A command line it cannot run says so before it looks for a display.
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" "$kestrel" --no-such >out 2>err && status=0 || status=$?
[ "$status" = 2 ] || fail "an unknown option exits $status"
grep -qx 'kestrel: unknown option "--no-such"' err || fail "unknown option: $(cat err)"
echo "PASS: help, version, a bad command line and no display answer as they should"
