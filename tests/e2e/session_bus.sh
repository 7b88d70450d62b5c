#!/usr/bin/env bash
# The editor on a desktop with a session bus: it connects to the bus (where assistive tools are
# found) as it starts, and works as without one: a click on "Save" writes the new design.
#   tests/e2e/session_bus.sh KESTREL [ARTIFACTS]
set -euo pipefail

E2E_NAME=session-bus
E2E_TOOLS=(dbus-daemon dbus-send)
E2E_SESSION_BUS=1
source "$(dirname "$0")/session.sh"

# The bus knows a connection of the editor's own process.
bus() { dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "$@"; }
connected=
for name in $(bus org.freedesktop.DBus.ListNames | grep -o '":[0-9.]*"' | tr -d '"'); do
    # A name may be gone by now: dbus-send's own earlier connection, for one.
    pid=$(bus org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" 2>/dev/null |
        awk '/uint32/ {print $2}') || continue
    [ "$pid" = "$KESTREL_PID" ] && connected=$name
done
[ -n "$connected" ] || fail "the editor holds no connection to the session bus"
echo "the editor's connection: $connected"

click 160 116 # "Save" at (124, 106), 72 x 20
file="$work/designs/IS/020-Skeleton.mch"
wait_for_file "$file" || fail "Save wrote no $file"
kill -0 "$KESTREL_PID" || fail "the editor is gone"
echo "saved: $(head -n 1 "$file")"
