#!/usr/bin/env bash
# A second start brings the running copy forward and ends; five at once leave one window; a
# copy killed outright does not block the next start.
source "$(dirname "$0")/lib.sh"
start_display
start_penmarl
type_text "running copy"
keys alt+f s
expect_caption "Penmarl! 2000"

fingerprint() { stat -c '%n %s %Y' "$DATA"/* 2>/dev/null; md5sum "$DATA"/* 2>/dev/null; }
windows() { xdotool search --onlyvisible --name '^Penmarl! 2000( \*)?$' | wc -l; }
windows_are() { [ "$(windows)" = "$1" ]; }
before=$(fingerprint)
sleep 1.1 # a rewrite would show in the modification times

# Second start while the first is shown, then while it is minimized.
timeout 20 "$PENMARL_BIN" || fail "the second copy exited with $?"
[ "$(windows)" = 1 ] || fail "a second window showed"
xdotool windowminimize --sync "$WID"
timeout 20 "$PENMARL_BIN" || fail "the second copy exited with $?"
wait_for 10 sh -c "! xprop -id $WID _NET_WM_STATE | grep -q HIDDEN" || fail "the running copy stayed minimized"
[ "$(windows)" = 1 ] || fail "a second window showed"
[ "$(fingerprint)" = "$before" ] || fail "a second start touched the data files"
screenshot brought-forward

# Five at once, with no copy running: one window, four exits with code 0.
kill "$PENMARL_PID"
wait_exit "$PENMARL_PID" || fail "the first copy did not end"
pids=()
for i in 1 2 3 4 5; do
    "$PENMARL_BIN" >"$E2E_OUT/copy$i.log" 2>&1 &
    pids+=($!)
    E2E_PIDS+=($!)
done
ended=0
running=()
sleep 3
for pid in "${pids[@]}"; do
    if wait_exit "$pid" 15; then
        wait "$pid" || fail "a copy exited with $?"
        ended=$((ended + 1))
    else
        running+=("$pid")
    fi
done
[ $ended = 4 ] || fail "$ended copies ended, expected 4"
wait_for 10 windows_are 1 || fail "$(windows) windows, expected 1"

# Killed outright, the copy leaves its socket and lock behind; the next start still works.
kill -9 "${running[0]}"
wait_exit "${running[0]}" || true
wait_for 10 windows_are 0 || fail "the killed copy's window stayed"
start_penmarl
[ "$(windows)" = 1 ] || fail "no window after a copy was killed"
