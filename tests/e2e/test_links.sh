#!/usr/bin/env bash
# Links typed into the real window are saved blue and underlined; a right click opens the Edit
# menu; a click on a link hands it to the desktop's URL handler.
source "$(dirname "$0")/lib.sh"
start_display

# The desktop's URL handler, replaced by one that records what it was given.
mkdir -p "$E2E_TMP/bin"
OPENED=$E2E_TMP/opened
cat >"$E2E_TMP/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$*" >>"$OPENED"
SCRIPT
chmod +x "$E2E_TMP/bin/xdg-open"
export PATH=$E2E_TMP/bin:$PATH

start_penmarl
type_text "see www.ab and a@b "
keys ctrl+s
expect_caption "Penmarl! 2000"
rtf=$(cat "$NOTES")
grep -q 'red0\\green0\\blue255' <<<"$rtf" || fail "no pure blue in the colour table: $rtf"
grep -q 'ul www.ab' <<<"$rtf" || grep -q '\\ul[^n]' <<<"$rtf" || fail "nothing underlined: $rtf"

# The right button over the text opens the Edit menu at the mouse.
window_corner
xdotool mousemove $((X + 60)) $((Y + 60)) click 3
wait_for 5 sh -c "xdotool search --onlyvisible --class penmarl | grep -v $WID | grep -q ." || fail "no menu"
screenshot edit-menu
keys Escape

# A click on the link opens it: find the word's place by moving along the first line until
# the pointer turns into the hand (the caption does not tell, so click and look at the record).
for dx in $(seq 30 4 90); do
    xdotool mousemove $((X + dx)) $((Y + 30)) sleep 0.2 click 1
    [ -s "$OPENED" ] && break
done
wait_for 5 test -s "$OPENED" || fail "no link was opened"
grep -qx "http://www.ab" "$OPENED" || fail "opened: $(cat "$OPENED")"
