#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Trikolan need, when missing.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ clang libclang-rt-14-dev pkg-config dpkg-dev clang-format clang-tidy
    qt6-base-dev qt6-base-dev-tools libgl-dev libcups2-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # run
    fonts-liberation2 qt6-translations-l10n
    # test: a real X server with a window manager, a real print system, PDF reading
    xvfb xauth openbox x11-utils xdotool imagemagick desktop-file-utils appstream
    cups cups-client cups-bsd cups-ipp-utils cups-filters
    poppler-utils libpoppler-cpp-dev
)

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
