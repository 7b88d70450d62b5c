#!/usr/bin/env bash
# A real print: a CUPS server of the test's own (its configuration, spool, state and logs in a
# temporary folder, listening only on a socket there) with a cups-pdf queue as its default
# printer. Print is pressed three times: on an offscreen editor for a single sheet and for a
# lance sheet of four saved designs, then with the mouse on the kestrel program under a virtual
# X server of the test's own (Enter answers the print dialog). Each time one PDF page must
# arrive, and the page the editor sent must hold "Mech Data", "Heat Scale" and the tonnage line
# of each sheet. The machine's printers are never touched:
# cupsd runs in a mount namespace of its own, where the test's configuration folder stands in
# for /etc/cups (cups-pdf reads its settings from there).
#   tests/e2e/print_cups.sh PRINT_DRIVER KESTREL FIXTURES [ARTIFACTS]
# Exits 77 (skipped) only when cupsd cannot run here at all; the PDFs that arrived are kept in
# ARTIFACTS (default: the current folder), with the documents CUPS received beside them. With
# KESTREL_KEEP_WORK set, the temporary folder (configuration, spool, logs) is left in place.
set -euo pipefail

source "$(dirname "$0")/../../scripts/common.sh"

driver=$(realpath "$1")
kestrel=$(realpath "$2")
fixtures=$(realpath "$3")
artifacts=$(realpath -m "${4:-.}")
Skip=77

skip() {
    echo "SKIP: $*" >&2
    exit $Skip
}
fail() {
    echo "FAIL: $*" >&2
    if [ -n "${work:-}" ] && [ -f "$work/log/error_log" ]; then
        echo "--- the test's cupsd error_log (last lines)" >&2
        tail -n 30 "$work/log/error_log" >&2
    fi
    exit 1
}

for tool in cupsd lpadmin lpstat unshare mount pdftotext pdfinfo; do
    command -v "$tool" >/dev/null || skip "$tool is missing: run scripts/install-deps.sh"
done
for tool in Xvfb xdotool xdpyinfo convert pdftoppm; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/install-deps.sh"
done
[ -x /usr/lib/cups/backend/cups-pdf ] || skip "the cups-pdf backend is missing (printer-driver-cups-pdf)"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || skip "the cups-pdf PPD is missing"
[ "$(id -u)" = 0 ] || skip "cupsd with the cups-pdf backend needs root here"
unshare --mount --propagation private true 2>/dev/null || skip "no mount namespace here"

# At the end the editor first, then the X server, cupsd (started before them) last.
kestrel_scratch
chmod 755 "$work" # the filters run as the lp user

mkdir -p "$work"/{etc/ppd,etc/ssl,spool/tmp,cache,state,log,out,pdfspool,home,designs}
chmod 1777 "$work/spool/tmp" "$work/pdfspool"
chmod 777 "$work/out"
socket="$work/cups.sock"

cat >"$work/etc/cupsd.conf" <<CONF
LogLevel info
# The document of each job stays in the spool, to read the text the editor printed.
PreserveJobFiles Yes
Listen $socket
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
DefaultShared No
MaxJobs 10
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat >"$work/etc/cups-files.conf" <<CONF
ServerRoot /etc/cups
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
Printcap $work/state/printcap
SystemGroup root
Sandboxing Relaxed
CONF
cat >"$work/etc/cups-pdf.conf" <<CONF
Out $work/out
Spool $work/pdfspool
Log $work/log
Grp root
AnonDirName $work/out
UserUMask 0022
TitlePref 0
Label 0
CONF

# cupsd in a mount namespace where the test's folder is /etc/cups; outside it nothing changes.
unshare --mount --propagation private sh -c \
    'mount --bind "$1/etc" /etc/cups && exec cupsd -f -c /etc/cups/cupsd.conf -s /etc/cups/cups-files.conf' \
    cupsd "$work" >"$work/log/cupsd.out" 2>&1 &
cupsd_pid=$!
pids+=("$cupsd_pid")
for _ in $(seq 100); do
    [ -S "$socket" ] && break
    kill -0 "$cupsd_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$socket" ]; then
    cat "$work/log/cupsd.out" >&2
    fail "the test's cupsd did not start"
fi

export CUPS_SERVER=$socket HOME="$work/home"
unset PRINTER LPDEST
lpadmin -p kestrel-pdf -E -v cups-pdf:/ -P "$ppd" || fail "could not add the cups-pdf queue"
lpadmin -d kestrel-pdf || fail "could not make the queue the default"
[ "$(lpstat -d)" = "system default destination: kestrel-pdf" ] || fail "the default is $(lpstat -d)"

# Waits for the next PDF in the output folder and leaves its path in $pdf, and the document of
# the job that made it (as CUPS received it from the editor) in $document.
arrived=0
seen=
next_pdf() {
    local name=$1
    for _ in $(seq 600); do
        mapfile -t files < <(find "$work/out" -name '*.pdf' -type f | sort)
        # cups-pdf writes the file in place; wait for the job to finish with it.
        if [ "${#files[@]}" -gt "$arrived" ] && ! lpstat -o 2>/dev/null | grep -q .; then
            arrived=$((arrived + 1))
            [ "${#files[@]}" = "$arrived" ] || fail "more than one PDF arrived: ${files[*]}"
            for f in "${files[@]}"; do
                grep -qxF -- "$f" <<<"$seen" || pdf=$f
            done
            seen+="$pdf"$'\n'
            document=$(printf '%s/spool/d%05d-001' "$work" "$arrived")
            [ -f "$document" ] || fail "the job's document $document is not in the spool"
            mkdir -p "$artifacts"
            cp "$pdf" "$artifacts/print-cups-$name.pdf"
            cp "$document" "$artifacts/print-cups-$name-job.pdf"
            return 0
        fi
        sleep 0.1
    done
    fail "no PDF arrived for the $name print"
}

# One page arrived with ink on it; the page the editor printed holds the texts. cups-pdf goes
# through PostScript, where the embedded TrueType faces lose the mapping from glyphs back to
# characters, so the texts are read from the job's document, not from what cups-pdf wrote.
check_pdf() {
    local pages ink text
    pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
    [ "$pages" = 1 ] || fail "$pdf has $pages pages, not 1"
    pages=$(pdfinfo "$document" | awk '/^Pages:/ {print $2}')
    [ "$pages" = 1 ] || fail "the job's document has $pages pages, not 1"
    ink=$(pdftoppm -r 30 -gray "$pdf" 2>/dev/null | convert - -format '%[fx:int(1000 * (1 - mean))]' info:)
    [ "$ink" -ge 5 ] || fail "the page that arrived is blank (ink $ink per mille)"
    text=$(pdftotext -layout "$document" -)
    for wanted in "$@"; do
        local count=${wanted%%:*} pattern=${wanted#*:}
        local found
        found=$(grep -Eo -- "$pattern" <<<"$text" | wc -l)
        [ "$found" -ge "$count" ] ||
            fail "the page holds \"$pattern\" $found times, not $count; its text: $(head -c 600 <<<"$text")"
    done
}

designs="$work/designs"
mkdir -p "$designs"/{IS,Clan,3025}
cp "$fixtures/Scout.mch" "$designs/scout-source.mch"
cp "$fixtures/Heavy.mch" "$designs/Clan/Heavy.mch"
cp "$fixtures/Old3025.mch" "$designs/3025/Old.mch"
cp "$fixtures/ClanQuad.mch" "$designs/Clan/Quad.mch"

# The virtual screen for the last print; it also gives the programs their runtime folder.
kestrel_display "$work" # exports DISPLAY and XDG_RUNTIME_DIR
pids+=("$XVFB_PID")
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

echo "--- single sheet"
"$driver" "$designs" single "$designs/scout-source.mch" || fail "the editor's print showed a box"
next_pdf single
check_pdf "1:Mech Data" "1:Heat Scale" "1:Tonnage: +20"
echo "one page arrived: $pdf"

echo "--- lance sheet"
"$driver" "$designs" lance "$designs/scout-source.mch" "$designs/Clan/Heavy.mch" \
    "$designs/3025/Old.mch" "$designs/Clan/Quad.mch" || fail "the editor's lance print showed a box"
next_pdf lance
check_pdf "4:Mech Data" "4:Heat Scale" "1:Tonnage: +20" "1:Tonnage: +70" "1:Tonnage: +45" \
    "1:Tonnage: +50"
echo "one page arrived: $pdf"

echo "--- single sheet, Print pressed with the mouse"
mkdir "$work/mouse"
kestrel_editor_window "$kestrel" "$work/mouse" || fail "the editor window did not appear"
# "Print" at (124, 156), 72 x 20.
xdotool mousemove $((ORIGIN_X + 160)) $((ORIGIN_Y + 166)) sleep 0.2 click 1
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^FormPrint$' | head -n 1) ||
    fail "the print dialog did not appear"
kestrel_wait_until 5 kestrel_settled "$dialog" || fail "the print dialog does not settle"
xdotool windowfocus --sync "$dialog" key Return
next_pdf mouse
check_pdf "1:Mech Data" "1:Heat Scale" "1:Tonnage: +20"
echo "one page arrived: $pdf"
echo "PASS: single and lance sheets printed through cups-pdf, from the handler and the mouse"
