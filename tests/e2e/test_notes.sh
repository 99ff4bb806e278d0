#!/usr/bin/env bash
# Type, save and revert in the real window.
source "$(dirname "$0")/lib.sh"
start_display
start_penmarl
[ -f "$NOTES" ] || fail "the notes file was not created at start-up"
expect_caption "Penmarl! 2000"

type_text "Hello from the notes pad"
expect_caption "Penmarl! 2000 *"
keys alt+f s
expect_caption "Penmarl! 2000"
wait_for 5 grep -q "Hello from the notes pad" "$NOTES" || fail "the notes file does not hold the text"
screenshot window

type_text " and more"
expect_caption "Penmarl! 2000 *"
keys alt+f r
window_named "Revert to saved" >/dev/null
keys y
expect_caption "Penmarl! 2000"
[ "$(notes_text)" = "Hello from the notes pad" ] || fail "revert did not bring the saved text back"
