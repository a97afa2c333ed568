#!/usr/bin/env bash
# Builds the Debian package from a build tree, unpacks it into a scratch root, validates
# its desktop entry and metainfo, and starts the unpacked program on an X server:
#   run.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" || { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/trikolan_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6printsupport6 fonts-liberation2 qt6-translations-l10n; do
    grep -q "$needed" <<<"$depends" || { echo "Depends lacks $needed: $depends"; exit 1; }
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/de.trikolan.Trikolan.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/de.trikolan.Trikolan.metainfo.xml"
for size in 32 128; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/de.trikolan.Trikolan.png"
    [ "$(identify -format %wx%h "$icon")" = "${size}x${size}" ] || { echo "icon $icon is not ${size}x${size}"; exit 1; }
done

"$here/../support/with-x.sh" bash -c '
    "$1" & program=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program" --name "^Trikolan 1.0$" | head -1)
    kill "$program"
    [ -n "$window" ] && echo "the unpacked program showed its window $window"
' starter "$root/usr/bin/trikolan"
