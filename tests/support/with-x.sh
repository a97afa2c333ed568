#!/usr/bin/env bash
# Runs a command on a fresh Xvfb server of its own, with openbox as window manager when
# asked: with-x.sh [--wm] command...
set -euo pipefail

wm=false
if [ "${1:-}" = "--wm" ]; then
    wm=true
    shift
fi

runtime=$(mktemp -d)
cleanup() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$runtime/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 display <&"$displayfd" || { echo "Xvfb did not start" >&2; cat "$runtime/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"
export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM=xcb
# No session bus: D-Bus would otherwise start a daemon for each test process and keep
# its address under HOME.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/no-bus"

if $wm; then
    openbox --sm-disable >"$runtime/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
        sleep 0.1
    done
    sleep 0.5 # openbox announces itself a moment before it manages windows
fi

"$@"
