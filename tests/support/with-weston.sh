#!/usr/bin/env bash
# Runs a command as a Wayland client of a weston compositor of its own, on an Xvfb server
# of its own that weston shows its output in, so that X's keys (xdotool with the display
# in TRIKOLAN_KEYBOARD_DISPLAY) reach weston as its keyboard's:
#   with-weston.sh command...
set -euo pipefail
if [ -z "${TRIKOLAN_KEYBOARD_DISPLAY:-}" ]; then
    exec "$(dirname "${BASH_SOURCE[0]}")/with-x.sh" env TRIKOLAN_KEYBOARD_DISPLAY=on-x "$0" "$@"
fi
export TRIKOLAN_KEYBOARD_DISPLAY=$DISPLAY
# shellcheck source-path=SCRIPTDIR source=patience.sh
source "$(dirname "${BASH_SOURCE[0]}")/patience.sh"

runtime=$(mktemp -d)
chmod 700 "$runtime"
cleanup() {
    if [ -n "${weston_pid:-}" ]; then end_child weston "$weston_pid"; fi
    rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$runtime"
# weston's desktop shell gives the keyboard to the window below a closed one only once its
# fading out of the closed one ends, about a second later: keys typed meanwhile go to no
# window, in any program. Without the fade it gives it at once.
printf '[shell]\nclose-animation=none\n' >"$runtime/weston.ini"
weston --config="$runtime/weston.ini" --backend=x11-backend.so --use-pixman --socket=wayland-trikolan \
    --width=1280 --height=1024 --idle-time=0 >"$runtime/weston.log" 2>&1 &
weston_pid=$!
# Its socket is there once it takes clients; one that ends at start will never make it.
socket_or_ended() {
    [ -S "$runtime/wayland-trikolan" ] || ! kill -0 "$weston_pid" 2>/dev/null
}
# What became of a compositor that made no socket, with its log.
weston_did_not_start() {
    local status=0
    if kill -0 "$weston_pid" 2>/dev/null; then
        echo "weston did not start: it runs, but has made no socket" >&2
    else
        wait "$weston_pid" || status=$?
        echo "weston did not start: it ended with status $status before it made its socket" >&2
    fi
    cat "$runtime/weston.log" >&2
    exit 1
}
if ! wait_for "weston's socket $runtime/wayland-trikolan" socket_or_ended || ! [ -S "$runtime/wayland-trikolan" ]; then
    weston_did_not_start
fi
# X's keys go to weston's window.
weston_window() {
    xdotool search --class '^Weston Compositor$' 2>/dev/null | head -1
}
weston_shown() {
    [ -n "$(weston_window)" ]
}
if ! wait_for "weston's window on $DISPLAY" weston_shown; then
    cat "$runtime/weston.log" >&2
    exit 1
fi
xdotool windowfocus --sync "$(weston_window)"
export WAYLAND_DISPLAY=wayland-trikolan
export QT_QPA_PLATFORM=wayland
# The window is drawn by Qt's raster engine into shared memory either way. Qt's default EGL
# integration would load whichever Mesa driver the machine gets, and llvmpipe leaves memory
# behind that LeakSanitizer reports against an unloaded module on some processors only.
export QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none
unset DISPLAY

"$@"
