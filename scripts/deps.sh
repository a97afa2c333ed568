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

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
