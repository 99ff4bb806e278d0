#!/usr/bin/env bash
# The real font and colour dialogs open from the Text menu and Cancel leaves everything as it
# was; formatting survives Save and a restart.
source "$(dirname "$0")/lib.sh"
start_display
start_penmarl

type_text "a bulleted line"
keys alt+t b
expect_caption "Penmarl! 2000 *"
keys ctrl+s
expect_caption "Penmarl! 2000"
grep -q 'pnlvlblt' "$NOTES" || fail "the bullet was not saved: $(cat "$NOTES")"
saved=$(md5sum <"$NOTES")

# The font dialog, cancelled.
keys alt+t f
window_named "Select Font" >/dev/null
screenshot font-dialog
keys Escape
wait_for 5 sh -c "! xdotool search --onlyvisible --name '^Select Font\$' | grep -q ." || fail "the font dialog stayed"
expect_caption "Penmarl! 2000"

# The colour dialog (Foreground is the Text menu's first item), cancelled.
keys alt+t Return
window_named "Select Color" >/dev/null
screenshot color-dialog
keys Escape
wait_for 5 sh -c "! xdotool search --onlyvisible --name '^Select Color\$' | grep -q ." || fail "the colour dialog stayed"
expect_caption "Penmarl! 2000"

# Close and start again: the bullet is back and saves unchanged.
wmctrl -i -c "$WID"
wait_exit "$PENMARL_PID" || fail "the program did not end"
[ "$(md5sum <"$NOTES")" = "$saved" ] || fail "closing changed the notes"
start_penmarl
[ "$(notes_text)" = "a bulleted line" ] || fail "the text did not come back: $(notes_text)"
keys ctrl+s
expect_caption "Penmarl! 2000"
grep -q 'pnlvlblt' "$NOTES" || fail "the bullet did not survive a restart"
screenshot restarted
