# Shared set-up of the end-to-end tests: a private X display with a window manager, a private
# home and data folder, and helpers to drive the real program with xdotool.
set -euo pipefail

: "${PENMARL_BIN:?PENMARL_BIN must name the program}"
E2E_NAME=$(basename "$0" .sh)
E2E_OUT=${PENMARL_E2E_OUT:-$(dirname "$PENMARL_BIN")/e2e-output}/$E2E_NAME
mkdir -p "$E2E_OUT"
E2E_TMP=$(mktemp -d)
export HOME=$E2E_TMP/home XDG_DATA_HOME=$E2E_TMP/data XDG_CONFIG_HOME=$E2E_TMP/config
export XDG_RUNTIME_DIR=$E2E_TMP/run XDG_CACHE_HOME=$E2E_TMP/cache
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY SESSION_MANAGER
export QT_QPA_PLATFORM=xcb
DATA=$XDG_DATA_HOME/Penmarl
NOTES=$DATA/Penmarl!.rtf
SETTINGS=$DATA/Penmarl!.ini
E2E_PIDS=()

e2e_cleanup() {
    local status=$?
    [ $status -ne 0 ] && screenshot failure 2>/dev/null || true
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$E2E_TMP"
    exit $status
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits until a command succeeds, for up to $1 seconds.
wait_for() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.1
    done
}

# A display of its own: a random number well away from the ones desktops and other tools use,
# so that tests run side by side (by several ctest runs at once) do not meet, and a number that
# was just given up is rarely taken again at once. A server that loses the race for its number
# exits, and then another number is tried. Without -noreset the server starts over whenever its
# last client leaves, as the probe does, and a client connecting just then is turned away.
start_display() {
    local attempt n xvfb end display=""
    for attempt in $(seq 20); do
        n=$((200 + RANDOM % 800))
        if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then
            continue
        fi
        Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -noreset -dpi 96 >"$E2E_OUT/xvfb.log" 2>&1 &
        xvfb=$!
        end=$((SECONDS + 30))
        while kill -0 "$xvfb" 2>/dev/null && [ $SECONDS -lt $end ]; do
            if xdpyinfo -display ":$n" >/dev/null 2>&1; then
                display=":$n"
                break
            fi
            sleep 0.1
        done
        # Still running after the display answered: the display is this server's.
        if [ -n "$display" ] && kill -0 "$xvfb" 2>/dev/null; then
            E2E_PIDS+=($xvfb)
            export DISPLAY=$display
            break
        fi
        display=""
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    done
    [ -n "$display" ] || fail "Xvfb did not start"
    openbox >"$E2E_OUT/openbox.log" 2>&1 &
    local wm=$!
    E2E_PIDS+=($wm)
    # A machine busy with builds can take a while; say whether it is still coming up or died.
    wait_for 60 wmctrl -m ||
        fail "openbox did not start on $DISPLAY ($(kill -0 $wm 2>/dev/null && echo still running || echo exited); see $E2E_OUT/openbox.log)"
}

start_tray() {
    trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
        --transparent false >"$E2E_OUT/trayer.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_for 30 xdotool search --class trayer || fail "trayer did not start"
}

# Starts the program and waits for its main window; WID is its window.
start_penmarl() {
    "$PENMARL_BIN" >"$E2E_OUT/penmarl.log" 2>&1 &
    PENMARL_PID=$!
    E2E_PIDS+=($PENMARL_PID)
    wait_for 30 main_window || fail "the main window did not show"
    WID=$(main_window)
    xdotool windowactivate --sync "$WID" 2>/dev/null || true
    wait_for 5 focused_on_main || true
}

main_window() {
    xdotool search --onlyvisible --name '^Penmarl! 2000( \*)?$' | head -n 1 | grep .
}

focused_on_main() {
    [ "$(xdotool getactivewindow)" = "$WID" ]
}

# Sets X and Y to the main window's absolute top-left corner (the menu bar's corner).
window_corner() {
    X=$(xwininfo -id "$WID" | awk '/Absolute upper-left X/ {print $4}')
    Y=$(xwininfo -id "$WID" | awk '/Absolute upper-left Y/ {print $4}')
}

caption() {
    xdotool getwindowname "$WID"
}

caption_is() {
    [ "$(caption)" = "$1" ]
}

expect_caption() {
    wait_for 10 caption_is "$1" || fail "caption is '$(caption)', expected '$1'"
}

type_text() {
    xdotool type --delay 30 --window "$WID" "$1"
}

keys() {
    xdotool key --delay 80 "$@"
}

# Waits for a window with this exact name to show, and prints its id.
window_named() {
    wait_for 10 xdotool search --onlyvisible --name "^$1\$" || fail "no window '$1'"
    xdotool search --onlyvisible --name "^$1\$" | head -n 1
}

screenshot() {
    import -window root "$E2E_OUT/$1.png"
}

wait_exit() {
    local end=$((SECONDS + ${2:-10}))
    while kill -0 "$1" 2>/dev/null; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.1
    done
}

notes_text() {
    "$RTF2TEXT_BIN" "$NOTES"
}
