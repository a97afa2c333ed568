#!/usr/bin/env bash
# Runs a command as a Wayland client of a headless weston compositor of its own:
#   with-weston.sh command...
set -euo pipefail

runtime=$(mktemp -d)
chmod 700 "$runtime"
cleanup() {
    [ -n "${weston_pid:-}" ] && kill "$weston_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$runtime"
weston --backend=headless-backend.so --socket=wayland-trikolan --width=1280 --height=1024 --idle-time=0 \
    >"$runtime/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq $((100 * ${TRIKOLAN_SLOWDOWN:-1}))); do
    [ -S "$runtime/wayland-trikolan" ] && break
    sleep 0.1
done
[ -S "$runtime/wayland-trikolan" ] || { echo "weston did not start" >&2; cat "$runtime/weston.log" >&2; exit 1; }
export WAYLAND_DISPLAY=wayland-trikolan
export QT_QPA_PLATFORM=wayland
# The window is drawn by Qt's raster engine into shared memory either way. Qt's default EGL
# integration would load whichever Mesa driver the machine gets, and llvmpipe leaves memory
# behind that LeakSanitizer reports against an unloaded module on some processors only.
export QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none
unset DISPLAY

"$@"
