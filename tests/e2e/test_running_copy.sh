#!/usr/bin/env bash
# A second start brings the running copy forward and ends; five at once leave one window; a
# copy killed outright does not block the next start; two users on one machine each get a copy
# of their own.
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

# Two users: beside this copy, one started as the unprivileged user nobody, with a home and a
# runtime folder of its own, gets a window of its own; a second start by either user brings
# forward that user's copy only; both end with code 0 when closed, and neither touches the
# other's files. Only root can start a program as another user.
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: two users: the tests do not run as root"
    exit 0
fi
OTHER=$E2E_TMP/other
mkdir -p "$OTHER/home" "$OTHER/data" "$OTHER/config" "$OTHER/run" "$OTHER/cache"
chmod 700 "$OTHER/run"
chown -R 65534:65534 "$OTHER"
chmod 711 "$E2E_TMP" # nobody may pass through to its own folders, and see nothing else here
# A command prefix, not a function, so that a program started in the background with it keeps
# the process id that $! reports (setpriv and env each replace themselves).
as_other=(setpriv --reuid=65534 --regid=65534 --clear-groups -- env HOME="$OTHER/home"
    XDG_DATA_HOME="$OTHER/data" XDG_CONFIG_HOME="$OTHER/config" XDG_RUNTIME_DIR="$OTHER/run"
    XDG_CACHE_HOME="$OTHER/cache")
"${as_other[@]}" xdpyinfo >/dev/null 2>&1 || fail "the display does not accept another user"
# This user's notes and the lock and socket of its running copy.
mine() { md5sum "$NOTES"; find "$XDG_RUNTIME_DIR" -printf '%p %i %u %T@\n' | sort; }
window_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Penmarl! 2000( \*)?$' | head -n 1 | grep .; }
others_own_all() { [ -z "$(find "$OTHER" ! -user 65534)" ]; }
before=$(mine)

"${as_other[@]}" "$PENMARL_BIN" >"$E2E_OUT/other.log" 2>&1 &
OTHER_PID=$!
E2E_PIDS+=($OTHER_PID)
wait_for 30 window_of "$OTHER_PID" || fail "the other user's copy showed no window"
wait_for 10 windows_are 2 || fail "$(windows) windows, expected 2"
window_of "$PENMARL_PID" >/dev/null || fail "this user's window went away"
[ -f "$OTHER/data/Penmarl/Penmarl!.rtf" ] || fail "the other user's notes file was not made"

# Each user's second start finds that user's copy, never the other's.
timeout 20 "$PENMARL_BIN" || fail "a second start by this user exited with $?"
"${as_other[@]}" timeout 20 "$PENMARL_BIN" || fail "a second start by the other user exited with $?"
[ "$(windows)" = 2 ] || fail "$(windows) windows after second starts, expected 2"
[ "$(mine)" = "$before" ] || fail "this user's notes or running copy changed"
screenshot two-users

OTHER_WID=$(window_of "$OTHER_PID")
wmctrl -i -c "$OTHER_WID"
wait_exit "$OTHER_PID" 20 || fail "the other user's copy did not end when closed"
wait "$OTHER_PID" || fail "the other user's copy exited with $?"
window_of "$PENMARL_PID" >/dev/null || fail "closing the other user's copy closed this one"
wmctrl -i -c "$WID"
wait_exit "$PENMARL_PID" 20 || fail "this user's copy did not end when closed"
wait "$PENMARL_PID" || fail "this user's copy exited with $?"

# A copy running as root could write anywhere: nothing of root's may show among the other
# user's files, and nothing of the other user's among this user's.
others_own_all || fail "files of another owner among the other user's: $(find "$OTHER" ! -user 65534)"
[ -z "$(find "$E2E_TMP" -path "$OTHER" -prune -o -user 65534 -print)" ] || fail "the other user wrote among this user's files"
