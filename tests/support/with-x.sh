#!/usr/bin/env bash
# Runs a command on a fresh Xvfb server of its own, with openbox as window manager when
# asked, on a screen of 1280x1024 unless told otherwise:
#   with-x.sh [--wm] [--screen WIDTHxHEIGHT] command...
set -euo pipefail

wm=false
screen=1280x1024
while :; do
    case "${1:-}" in
    --wm) wm=true; shift ;;
    --screen) screen=$2; shift 2 ;;
    *) break ;;
    esac
done

# Polls for a condition ten times a second, for ten seconds times the tests' shared slowdown.
polls=$((100 * ${TRIKOLAN_SLOWDOWN:-1}))
until_true() {
    for _ in $(seq "$polls"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

runtime=$(mktemp -d)
cleanup() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 "${screen}x24" -dpi 96 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t $((polls / 10)) display <&"$displayfd" || { echo "Xvfb did not start" >&2; cat "$runtime/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"
export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM=xcb
# The program draws without OpenGL; no GL driver, and so nothing that depends on the
# machine's processor or graphics, is ever loaded into a test.
export QT_XCB_GL_INTEGRATION=none
# No session bus: D-Bus would otherwise start a daemon for each test process and keep
# its address under HOME.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/no-bus"

# openbox announces itself a moment before it manages windows: it is ready once it has put
# a frame around a probe window.
framed() {
    local window
    window=$(xdotool search --name '^trikolan-probe$' 2>/dev/null | head -1)
    [ -n "$window" ] && xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '
}

if $wm; then
    openbox --sm-disable >"$runtime/openbox.log" 2>&1 &
    wm_pid=$!
    xev -name trikolan-probe >/dev/null 2>&1 &
    probe_pid=$!
    until_true framed || { echo "openbox did not start" >&2; cat "$runtime/openbox.log" >&2; exit 1; }
    kill "$probe_pid"
    wait "$probe_pid" 2>/dev/null || true
    until_true bash -c '! xdotool search --name "^trikolan-probe$" >/dev/null 2>&1'
fi

"$@"
