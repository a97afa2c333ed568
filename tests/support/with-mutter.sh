#!/usr/bin/env bash
# Runs a command on GNOME's compositor, mutter, headless, on a monitor of 1280x1024 unless
# told otherwise, with a session bus of its own, as GNOME on Wayland runs programs: the
# command finds both the Wayland display and Xwayland's X display, and
# XDG_CURRENT_DESKTOP=GNOME. With --wm mutter (as the window tests' matrix names it) the
# tests' own window system is X11 through Xwayland, else Wayland:
#   with-mutter.sh [--wm mutter] [--screen WIDTHxHEIGHT] command...
set -euo pipefail

platform=wayland
screen=1280x1024
while :; do
    case "${1:-}" in
    --wm) [ "$2" = mutter ] || { echo "with-mutter.sh runs mutter only" >&2; exit 2; }; platform=xcb; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    *) break ;;
    esac
done

runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT

export XDG_RUNTIME_DIR="$runtime"
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
export QT_QPA_PLATFORM=$platform
# As with-weston.sh: the window is drawn into shared memory, no GL driver is loaded.
export QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none
export QT_XCB_GL_INTEGRATION=none
unset DISPLAY WAYLAND_DISPLAY
[ "$platform" = xcb ] && export TRIKOLAN_WINDOW_MANAGER=mutter

# mutter runs the command once its Wayland display and Xwayland are up, and ends with it;
# the command's exit status is passed on through a file, since mutter's own is its own.
printf '%q ' "$@" >"$runtime/command"
dbus-run-session -- mutter --headless --wayland --virtual-monitor "$screen" --sm-disable -- \
    bash -c 'bash "$0/command"; echo $? >"$0/status"' "$runtime" >"$runtime/mutter.log" 2>&1 || true
if [ ! -s "$runtime/status" ]; then
    echo "mutter did not run the command" >&2
    cat "$runtime/mutter.log" >&2
    exit 1
fi
grep -v -e 'WARNING' -e '^$' -e 'glamor' -e 'virtual monitor' -e 'gnome-session' "$runtime/mutter.log" || true
exit "$(cat "$runtime/status")"
