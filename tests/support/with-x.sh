#!/usr/bin/env bash
# Runs a command on a fresh Xvfb server of its own, under the window manager named (openbox,
# kwin or fluxbox) or none, on a screen of 1280x1024 unless told otherwise, shown by one
# monitor or by several side by side, named LEFT and RIGHT when there are two:
#   with-x.sh [--wm NAME] [--screen WIDTHxHEIGHT] [--monitors WIDTHxHEIGHT,WIDTHxHEIGHT] command...
# The command finds the window manager's name in TRIKOLAN_WINDOW_MANAGER.
set -euo pipefail

wm=""
screen=1280x1024
monitors=""
while :; do
    case "${1:-}" in
    --wm) wm=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --monitors) monitors=$2; shift 2 ;;
    *) break ;;
    esac
done

# Each window manager as a desktop starts it, without a session manager.
case "$wm" in
"") ;;
openbox) wm_command=(openbox --sm-disable) ;;
# KWin's X11 session without compositing (Xvfb has no GL to composite with), with the
# Breeze title bars of a Plasma desktop, and without its crash handler, which would start
# it again on the next X server that takes the same display number.
kwin) wm_command=(env KWIN_COMPOSE=N KDE_SESSION_VERSION=5 KDE_DEBUG=1 kwin_x11 --replace) ;;
fluxbox) wm_command=(fluxbox) ;;
*) echo "unknown window manager: $wm" >&2; exit 2 ;;
esac

# shellcheck source-path=SCRIPTDIR source=patience.sh
source "$(dirname "${BASH_SOURCE[0]}")/patience.sh"

runtime=$(mktemp -d)
# The window manager ends before its X server. fluxbox hangs on SIGTERM, and a test's window
# manager has nothing to save.
cleanup() {
    if [ -n "${probe_pid:-}" ]; then end_child "the probe window" "$probe_pid"; fi
    if [ -n "${wm_pid:-}" ]; then
        if [ "$wm" = fluxbox ]; then end_child fluxbox "$wm_pid" KILL; else end_child "$wm" "$wm_pid"; fi
    fi
    if [ -n "${xvfb_pid:-}" ]; then end_child Xvfb "$xvfb_pid"; fi
    if [ -n "${wm_bus_pid:-}" ]; then end_child "the session bus of $wm" "$wm_bus_pid"; fi
    rm -rf "$runtime"
}
trap cleanup EXIT

# The server never resets: it would when its last client leaves, as a look-up below may
# for a moment before the window manager has connected, and then drop the connections
# being made meanwhile (the window manager's, the probe's); monitors set by a client, too,
# last only until a reset.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 "${screen}x24" -dpi 96 -nolisten tcp -noreset \
    >"$runtime/xvfb.log" 2>&1 &
xvfb_pid=$!
# Xvfb writes its display number once it takes connections.
read -r -t "$patience" display <&"$displayfd" || {
    echo "Xvfb did not start: waited $patience s in vain for its display number" >&2
    cat "$runtime/xvfb.log" >&2
    exit 1
}
export DISPLAY=":$display"
export XDG_RUNTIME_DIR="$runtime"
export QT_QPA_PLATFORM=xcb
# The program draws without OpenGL; no GL driver, and so nothing that depends on the
# machine's processor or graphics, is ever loaded into a test.
export QT_XCB_GL_INTEGRATION=none
# No session bus: D-Bus would otherwise start a daemon for each test process and keep
# its address under HOME.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/no-bus"

# The first monitor takes over Xvfb's one output; each at 96 dpi, as the screen.
set_monitors() {
    local names=(LEFT RIGHT) x=0 i=0 output=screen width height
    for monitor in ${monitors//,/ }; do
        width=${monitor%x*}
        height=${monitor#*x}
        xrandr --setmonitor "${names[$i]:-MONITOR$i}" \
            "$width/$((width * 254 / 960))x$height/$((height * 254 / 960))+$x+0" "$output" >/dev/null
        output=none
        x=$((x + width))
        i=$((i + 1))
    done
}
if [ -n "$monitors" ]; then set_monitors; fi

# A window manager announces itself a moment before it manages windows: it is ready once
# it has put a frame around a probe window. The probe is known by the id xev writes: a
# search by name asks every window, and fails when one goes meanwhile.
probe_window() {
    sed -n 's/^Outer window is \(0x[0-9a-f]*\),.*/\1/p' "$runtime/probe.log"
}
framed() {
    local window
    window=$(probe_window)
    [ -n "$window" ] && xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q ' = '
}
# Framed, or gone: a window manager that ends at start will not frame it later.
framed_or_ended() {
    framed || ! kill -0 "$wm_pid" 2>/dev/null
}
# openbox was seen to drop the map request of a window that came while it started, and to
# leave it unmapped for good: at each quarter of the bound the probe asks to be mapped again.
frame_the_probe() {
    local round
    for round in 1 2 3 4; do
        if patience=$(((patience + 3) / 4)) wait_for "$wm to frame the probe window (round $round of 4)" \
            framed_or_ended; then
            return 0
        fi
        xdotool windowmap "$(probe_window)" 2>/dev/null || true
    done
    return 1
}
probe_gone() {
    ! xwininfo -id "$(probe_window)" >/dev/null 2>&1
}

# What became of a window manager that framed nothing, with its log.
wm_did_not_start() {
    local status=0
    if ! kill -0 "$wm_pid" 2>/dev/null; then
        wait "$wm_pid" || status=$?
        echo "$wm did not start: it ended with status $status before it framed a probe window" >&2
    elif [ -z "$(probe_window)" ]; then
        echo "$wm did not start: it runs, but the probe window never showed" >&2
    else
        echo "$wm did not start: it runs, but has put no frame around the probe window" >&2
    fi
    cat "$runtime/wm.log" >&2
    exit 1
}

# The window manager keeps its settings in a home of its own, and has a session bus of its
# own for the helpers it starts (KWin's shortcuts, Alt+F4 among them, need one); the
# command keeps the settings above.
start_wm() {
    mkdir "$runtime/wm-home"
    # fluxbox-remote lets the tests give fluxbox commands as its keys and menus do.
    mkdir "$runtime/wm-home/.fluxbox"
    echo "session.screen0.allowRemoteActions: true" >"$runtime/wm-home/.fluxbox/init"
    # Debian's style has a wallpaper that fluxbox sets with fbsetbg, which fails on a bare
    # server and says so in a window of its own, a moment later, over the test's window.
    echo "background: unset" >"$runtime/wm-home/.fluxbox/overlay"
    # fluxbox brings an old or new set of settings up to date itself once it runs, and then
    # reloads them, taking its frames off the windows for a moment; brought up to date
    # before, they leave it nothing to reload.
    if [ "$wm" = fluxbox ]; then
        HOME="$runtime/wm-home" fluxbox-update_configs -rc "$runtime/wm-home/.fluxbox/init" >"$runtime/wm.log" 2>&1
    fi
    dbus-daemon --session --nofork --address="unix:path=$runtime/wm-bus" >>"$runtime/wm.log" 2>&1 &
    wm_bus_pid=$!
    wait_for "the session bus for $wm at $runtime/wm-bus" test -S "$runtime/wm-bus" || {
        cat "$runtime/wm.log" >&2
        exit 1
    }
    HOME="$runtime/wm-home" DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/wm-bus" "${wm_command[@]}" \
        >>"$runtime/wm.log" 2>&1 &
    wm_pid=$!
}

if [ -n "$wm" ]; then
    start_wm
    xev -name trikolan-probe >"$runtime/probe.log" 2>&1 &
    probe_pid=$!
    if ! frame_the_probe || ! framed; then wm_did_not_start; fi
    end_child "the probe window" "$probe_pid"
    probe_pid=""
    wait_for "the probe window to go" probe_gone || exit 1
    export TRIKOLAN_WINDOW_MANAGER="$wm"
fi

"$@"
