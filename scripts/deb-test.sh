#!/usr/bin/env bash
# Makes the Debian package of a build (cpack -G DEB), installs it on this machine with dpkg -i
# and whatever it depends on with apt-get -f install, runs the installed programs, and removes
# the package again. Run as root or with sudo, on a machine where no other kestrel package is
# installed.
#   scripts/deb-test.sh [BUILD]      (default: build)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$repo/build}")
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if dpkg-query -W -f='${Status}' kestrel 2>/dev/null | grep -q "install ok installed"; then
    echo "deb-test: a kestrel package is installed already; not touching it" >&2
    exit 2
fi
work=$(mktemp -d)
installed=0
cleanup() {
    [ "$installed" = 0 ] || "${sudo_cmd[@]}" dpkg --purge kestrel >/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/kestrel_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Depends
installed=1
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" dpkg -i "$deb" >/dev/null; then
    "${sudo_cmd[@]}" apt-get -f install -y -q >/dev/null
fi
dpkg-query -W -f='${Status}' kestrel | grep -q "install ok installed" || fail "not installed"

/usr/bin/kestrel-cli --version | grep -qx 'kestrel-cli [0-9][0-9.]*[a-z]*' || fail "kestrel-cli --version"
line=$(/usr/bin/kestrel-cli check "$repo/tests/fixtures/Scout.mch") || fail "check exits $?"
grep -q '"result":0,' <<<"$line" || fail "check: $line"
/usr/bin/kestrel-cli sheet "$repo/tests/fixtures/Scout.mch" -o "$work/scout.pdf" || fail "sheet"
/usr/bin/kestrel --version | grep -qx 'kestrel [0-9][0-9.]*[a-z]*' || fail "kestrel --version"
# The editor starts and keeps running (on the offscreen platform, until it is stopped).
mkdir "$work/designs"
status=0
(cd "$work/designs" && XDG_RUNTIME_DIR="$work" timeout 5 /usr/bin/kestrel -platform offscreen) ||
    status=$?
[ "$status" = 124 ] || fail "the installed editor ended with status $status"
[ -d "$work/designs/IS" ] || fail "the installed editor made no design folders"
# The desktop's own tools took the menu entry and the design type (dpkg's triggers).
grep -q 'application/x-kestrel-design' /usr/share/mime/globs2 || fail "design type not registered"

"${sudo_cmd[@]}" dpkg --purge kestrel >/dev/null
installed=0
[ ! -e /usr/bin/kestrel-cli ] || fail "the package left /usr/bin/kestrel-cli behind"
echo "PASS: the package installs, its programs run, and it goes again"
