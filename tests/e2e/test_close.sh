#!/usr/bin/env bash
# Closing: unchanged notes write only the settings; changed notes ask, and Yes, No and Cancel
# leave the files as they should.
source "$(dirname "$0")/lib.sh"
start_display

start_penmarl
notes_before=$(md5sum "$NOTES")
[ ! -e "$SETTINGS" ] || fail "settings written before the first close"
wmctrl -i -c "$WID"
wait_exit "$PENMARL_PID" || fail "the program did not end"
[ -f "$SETTINGS" ] || fail "closing did not write the settings file"
[ "$(md5sum "$NOTES")" = "$notes_before" ] || fail "closing with unchanged notes wrote the notes"
grep -q $'^AutoSave=True\r$' "$SETTINGS" || fail "settings file: $(cat -A "$SETTINGS")"
[ "$(wc -l <"$SETTINGS")" = 8 ] || fail "the settings file has not eight lines"

answer_close() { # key for the question, then what the notes must hold
    start_penmarl
    type_text "$1"
    expect_caption "Penmarl! 2000 *"
    rm -f "$SETTINGS"
    wmctrl -i -c "$WID"
    window_named "Penmarl!" >/dev/null
    screenshot "question-$2"
    keys "$2"
}

answer_close "said yes" y
wait_exit "$PENMARL_PID" || fail "Yes did not end the program"
notes_text | grep -q "said yes" || fail "Yes did not save the notes"
[ -f "$SETTINGS" ] || fail "Yes did not write the settings"

answer_close " said no" n
wait_exit "$PENMARL_PID" || fail "No did not end the program"
notes_text | grep -q "said no" && fail "No saved the notes"
[ -f "$SETTINGS" ] || fail "No did not write the settings"

answer_close " cancelled" Escape
sleep 1
kill -0 "$PENMARL_PID" || fail "Cancel ended the program"
expect_caption "Penmarl! 2000 *"
[ ! -e "$SETTINGS" ] || fail "Cancel wrote the settings"

# Ended by the system, which waits for no answer (a shutdown's SIGTERM, a closed terminal's
# SIGHUP): nothing is asked, the changed notes and the settings are saved, and the program ends
# normally. The copy left running above holds changed notes.
end_by_signal() {
    kill -"$1" "$PENMARL_PID"
    wait_exit "$PENMARL_PID" || fail "SIG$1 did not end the program"
    local code=0
    wait "$PENMARL_PID" || code=$?
    [ "$code" = 0 ] || fail "SIG$1: the program ended with code $code"
    notes_text | grep -q "$2" || fail "SIG$1 lost the notes: $(notes_text)"
    [ -f "$SETTINGS" ] || fail "SIG$1 did not write the settings"
}
end_by_signal TERM "cancelled"
start_penmarl
type_text " hung up"
expect_caption "Penmarl! 2000 *"
rm -f "$SETTINGS"
end_by_signal HUP "hung up"
