#!/usr/bin/env bash
# File, Print sends the whole of the notes to the default printer and shows nothing, with a
# printer or without one. The printer is a CUPS queue of this run's own that writes each job to
# a file as PDF; CUPS must be running (scripts/test-services start) and allow file devices.
source "$(dirname "$0")/lib.sh"

for tool in lpadmin lpstat pdftotext pdfinfo; do
    command -v "$tool" >/dev/null || fail "$tool is missing (cups-client, poppler-utils)"
done
lpstat -r 2>/dev/null | grep -qx "scheduler is running" \
    || fail "the CUPS scheduler is not running: scripts/test-services start starts cupsd"

QUEUE=penmarl-test-$$
PRINTED=$E2E_TMP/printed.pdf
# The generic PDF printer of cups-filters writes PDF, so the printed text can be read back.
MODEL=lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd

remove_queue() {
    local status=$?
    lpadmin -x "$QUEUE" 2>/dev/null || true
    cp "$PRINTED" "$E2E_OUT/printed.pdf" 2>/dev/null || true
    (exit $status)
    e2e_cleanup
}
trap remove_queue EXIT

lpadmin -p "$QUEUE" -E -v "file://$PRINTED" -m "$MODEL" 2>"$E2E_OUT/lpadmin.log" \
    || fail "CUPS refused the printer: $(cat "$E2E_OUT/lpadmin.log")" \
        "(a file device needs 'FileDevice Yes' in /etc/cups/cups-files.conf; the model comes with cups-filters)"
# The default printer of this session alone: CUPS reads PRINTER before its own default.
export PRINTER=$QUEUE

normalised() {
    tr -s '[:space:]' ' ' | sed 's/^ //; s/ $//'
}

printed_text() {
    pdftotext "$PRINTED" - 2>/dev/null | normalised
}

printed_as_expected() {
    [ "$(printed_text)" = "$expected" ]
}

jobs_done() {
    lpstat -W completed -o "$QUEUE" 2>/dev/null | grep -c "^$QUEUE-"
}

only_main_window_shown() {
    [ "$(xdotool search --onlyvisible --pid "$PENMARL_PID" 2>/dev/null | wc -l)" -eq 1 ]
}

# Notes long enough for several sheets.
mkdir -p "$DATA"
{
    printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 '
    for i in $(seq 1 150); do printf 'Line %d of the printed notes\\par\n' "$i"; done
    printf '}'
} >"$NOTES"

start_display
start_penmarl
keys ctrl+End
type_text "and the last words"
keys alt+f s
expect_caption "Penmarl! 2000"
expected=$(notes_text | normalised)
[ -n "$expected" ] || fail "the notes file holds no text"

keys alt+f p
wait_for 60 printed_as_expected \
    || fail "the printed job does not hold the notes: '$(printed_text | cut -c1-300)'"
screenshot printed
pages=$(pdfinfo "$PRINTED" | awk '/^Pages:/ { print $2 }')
[ "${pages:-0}" -ge 3 ] || fail "the notes printed on ${pages:-no} pages, expected three or more"
[ "$(jobs_done)" -eq 1 ] || fail "$(jobs_done) print jobs, expected one"
only_main_window_shown || fail "printing showed a window"
expect_caption "Penmarl! 2000"

# No printer at all: nothing is printed and nothing is shown, and the program goes on.
wmctrl -i -c "$WID"
wait_exit "$PENMARL_PID" || fail "the program did not end"
rm -f "$PRINTED"
unset PRINTER
CUPS_SERVER=$E2E_TMP/no-cups.sock start_penmarl
keys alt+f p
type_text "still here"
expect_caption "Penmarl! 2000 *"
only_main_window_shown || fail "printing without a printer showed a window"
[ ! -e "$PRINTED" ] || fail "printing without a printer reached the printer"
[ "$(jobs_done)" -eq 1 ] || fail "printing without a printer made a job"
