#!/usr/bin/env bash
# Minimize to the tray and back, the tray menu, always on top; without a tray host an ordinary
# minimized window.
source "$(dirname "$0")/lib.sh"
start_display

# Whether the window manager still lists a window (a minimized one is listed, a hidden one not).
managed() { xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$1")"; }

# No tray host: minimizing leaves an ordinary minimized window.
start_penmarl
xdotool windowminimize --sync "$WID"
sleep 1
xprop -id "$WID" _NET_WM_STATE | grep -q HIDDEN || fail "not minimized"
managed "$WID" || fail "the window was hidden with no tray"
kill "$PENMARL_PID"
wait_exit "$PENMARL_PID" || true

start_tray
start_penmarl
tray_icon() { xdotool search --class penmarl 2>/dev/null | while read -r w; do
    [ "$w" != "$WID" ] && xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$w"; done | head -n 1; }
xdotool windowminimize "$WID"
wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Penmarl! 2000\$' | grep -q ." || fail "minimizing did not hide the window"
wait_for 10 tray_icon || fail "no tray icon"
icon=$(tray_icon)
screenshot in-tray
# The window comes back when the button comes up, not while it is held down.
xdotool mousemove --window "$icon" 8 8 mousedown 1
sleep 1
main_window && fail "the window came back while the button was still down"
xdotool mouseup 1
wait_for 10 main_window || fail "a left click on the icon did not bring the window back"
wait_for 10 sh -c "[ -z \"\$(tray_icon)\" ]" || fail "the icon stayed after restoring"

# The right button opens the tray menu with Restore and Exit.
xdotool windowminimize "$WID"
wait_for 10 tray_icon || fail "no tray icon the second time"
icon=$(tray_icon)
xdotool mousemove --window "$icon" 8 8 click 3
sleep 1
screenshot tray-menu
keys Down Return
wait_for 10 main_window || fail "Restore in the tray menu did not bring the window back"

# Always on top keeps the window above another one and greys out About.
xdotool windowactivate --sync "$WID"
keys alt+o t
above() { xprop -id "$(main_window)" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
wait_for 5 above || fail "not kept above"
WID=$(main_window)
xmessage -geometry 900x600+0+0 "another window" &
E2E_PIDS+=($!)
other=$(window_named xmessage)
xdotool windowactivate --sync "$other" 2>/dev/null || true
sleep 1
screenshot always-on-top
# The stacking list runs from bottom to top: ours must come after the other window.
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | tr ' ' '\n' | grep 0x)
ours=$(printf '0x%x' "$WID")
theirs=$(printf '0x%x' "$other")
pos_ours=$(echo "$stacking" | grep -n -i "^$ours$" | cut -d: -f1)
pos_theirs=$(echo "$stacking" | grep -n -i "^$theirs$" | cut -d: -f1)
[ -n "$pos_ours" ] && [ -n "$pos_theirs" ] && [ "$pos_ours" -gt "$pos_theirs" ] ||
    fail "not above the other window: $stacking"

# Off again: an ordinary window.
xdotool windowactivate --sync "$WID" 2>/dev/null || true
keys alt+o t
wait_for 5 sh -c "! xprop -id \$(xdotool search --onlyvisible --name '^Penmarl! 2000\$' | head -n 1) _NET_WM_STATE | grep -q ABOVE" ||
    fail "still kept above"
