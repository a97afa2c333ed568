#!/usr/bin/env bash
# Installs the Debian packages Trikolan needs, when missing: `run` for building and
# running the program, `test` for that and everything the tests and benchmarks use.
#   deps.sh run|test
set -euo pipefail

run_packages=(
    cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev libcups2-dev
    # the faces the window and the printout ask for, Qt's German, Wayland without XWayland
    fonts-liberation2 fonts-dejavu-core qt6-translations-l10n qt6-wayland
)
test_packages=(
    git clang libclang-rt-14-dev dpkg-dev clang-format clang-tidy
    libgtest-dev libgmock-dev libbenchmark-dev
    # a real X server with a window manager, a real print system, PDF reading
    xvfb xauth openbox x11-utils xdotool imagemagick desktop-file-utils appstream
    dbus-x11
    # more window managers (KWin with its Breeze title bars, fluxbox), monitors set with xrandr,
    # requests to window managers as pagers and taskbars make them
    kwin-x11 kwin-style-breeze fluxbox x11-xserver-utils wmctrl
    cups cups-client cups-bsd cups-ipp-utils cups-filters
    poppler-utils libpoppler-cpp-dev
    # the package against Debian's policy and on a fresh minimal Debian 12
    lintian debootstrap xclip libxml2-utils
    # what screen readers are told, through AT-SPI on a bus of the test's own
    dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0
    # the window on a Wayland compositor
    weston
    # GNOME's compositor, with Xwayland
    mutter xwayland
)

case "${1:-}" in
run) packages=("${run_packages[@]}") ;;
test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
*) echo "usage: deps.sh run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Who installs: root itself, or root through sudo. The way out is said before apt is tried.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null || ! sudo -v; then
        cat >&2 <<MESSAGE
deps.sh: these Debian packages are missing, and installing them needs root or sudo, which
this user does not have here:
    ${missing[*]}
Have root install them, with
    apt-get install --no-install-recommends ${missing[*]}
or run this script as root once (su -c 'bash scripts/deps.sh ${1}'), then again as yourself.
MESSAGE
        exit 1
    fi
    # sudo resets the environment: apt keeps the proxy it was given and debconf stays quiet.
    as_root=(sudo env DEBIAN_FRONTEND="${DEBIAN_FRONTEND:-noninteractive}")
    for name in http_proxy https_proxy ftp_proxy no_proxy HTTP_PROXY HTTPS_PROXY FTP_PROXY NO_PROXY; do
        [ -z "${!name:-}" ] || as_root+=("$name=${!name}")
    done
fi
export DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-noninteractive}

# Another program's apt (a background update, say) may hold the package manager's locks for a
# while: wait for them, within a bound, rather than fail at once.
lock_wait=600
held() { # held LOCK_FILE: whether a process holds a lock on it, from the kernel's table
    local inode
    inode=$(stat -c %i "$1" 2>/dev/null) || return 1
    awk -v inode="$inode" '{ for (i = 1; i <= NF; ++i) if ($i ~ ":" inode "$") found = 1 } END { exit !found }' /proc/locks
}
said_if_held() {
    ! held "$1" || echo "Another program's apt holds $1: waiting up to $lock_wait s for it"
}
wait_for_lists_lock() { # apt-get update does not wait for it by itself
    local lock=/var/lib/apt/lists/lock waited=0
    said_if_held "$lock"
    while held "$lock"; do
        [ "$waited" -lt "$lock_wait" ] || { echo "deps.sh: $lock still held after $lock_wait s" >&2; exit 1; }
        sleep 1
        waited=$((waited + 1))
    done
}

echo "Installing: ${missing[*]}"
wait_for_lists_lock
"${as_root[@]}" apt-get update
said_if_held /var/lib/dpkg/lock-frontend
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout="$lock_wait" install -y --no-install-recommends "${missing[@]}"
