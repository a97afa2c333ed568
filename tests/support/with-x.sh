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
read -r -t 10 display <&"$displayfd" || { echo "Xvfb did not start" >&2; cat "$runtime/xvfb.log" >&2; exit 1; }
export DISPLAY=":$display"
export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM=xcb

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
