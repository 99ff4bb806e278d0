#!/usr/bin/env bash
# Help, About shows the box and "Cool!" closes it; with "Nevermore" selected the poem opens.
source "$(dirname "$0")/lib.sh"
start_display
start_penmarl

keys alt+h a
about=$(window_named "About")
screenshot about-box
# A tool window owned by the main window: taskbars leave it out.
xprop -id "$about" _NET_WM_WINDOW_TYPE | grep -q UTILITY || fail "the About box is not a tool window"
xprop -id "$about" WM_TRANSIENT_FOR | grep -q "window id" || fail "the About box has no owner"
hints=$(xprop -id "$about" WM_NORMAL_HINTS)
[ "$(grep -o 'minimum size: .*' <<<"$hints")" = "$(grep -o 'maximum size: .*' <<<"$hints" | sed s/maximum/minimum/)" ] ||
    fail "the About box can be resized: $hints"
keys alt+c
wait_for 5 sh -c "! xdotool search --onlyvisible --name '^About\$' | grep -q ." || fail "Cool! did not close the box"

type_text "Nevermore"
keys shift+Home
keys alt+h a
window_named "The Raven" >/dev/null
screenshot poem
keys Escape
wait_for 5 sh -c "! xdotool search --onlyvisible --name '^The Raven\$' | grep -q ." || fail "the poem window stayed"
