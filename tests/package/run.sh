#!/usr/bin/env bash
# Builds the Debian package as a release is built, holds it to Debian's policy with
# lintian, validates its desktop entry and metainfo, then installs it with apt on a fresh
# minimal Debian 12 and starts it there (fresh-machine.sh):
#   run.sh BUILD_DIR
# Exits 77 (skipped) after the policy checks when the fresh machine cannot be made here.
set -euo pipefail
# The tools' answers are parsed below: in English, whatever the user's language.
export LC_ALL=C.UTF-8
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

deb=$("$here/../../scripts/package.sh" "$build/package")
echo "built $deb"

# The same commit built again from a copy at another path with a space in it, its files
# given other times, into a build folder outside the copy, gives the same package to the bit.
source_dir=$(realpath "$here/../..")
copy="$scratch/another place/trikolan"
mkdir -p "$copy"
tar -C "$source_dir" --exclude=./build -cf - . | tar -C "$copy" -xf -
find "$copy" -exec touch -d '@1000000000' {} +
second=$("$copy/scripts/package.sh" "$scratch/built elsewhere")
if ! cmp -s "$deb" "$second"; then
    echo "two builds of one commit differ:"
    mkdir "$scratch/first-tree" "$scratch/second-tree"
    dpkg-deb -R "$deb" "$scratch/first-tree" && dpkg-deb -R "$second" "$scratch/second-tree"
    diff -r "$scratch/first-tree" "$scratch/second-tree" || true
    exit 1
fi
echo "a second build elsewhere gives the same package"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6printsupport6 fonts-liberation2 fonts-dejavu-core qt6-translations-l10n; do
    grep -q "$needed" <<<"$depends" || { echo "Depends lacks $needed: $depends"; exit 1; }
done
grep -q qt6-wayland <<<"$(dpkg-deb -f "$deb" Recommends)" || { echo "qt6-wayland is not recommended"; exit 1; }

# Every tag counts, down to the pedantic ones.
lintian_status=0
lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic "$deb" \
    >"$scratch/lintian.log" 2>&1 || lintian_status=$?
tags=$(grep -v '^running with root privileges' "$scratch/lintian.log" || true)
[ "$lintian_status" -eq 0 ] && [ -z "$tags" ] || { echo "lintian objects:"; echo "$tags"; exit 1; }
echo "lintian --pedantic: no tags"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
! readelf -d "$root/usr/bin/trikolan" | grep -E 'RPATH|RUNPATH' || { echo "the program carries a library search path"; exit 1; }
desktop-file-validate "$root/usr/share/applications/de.trikolan.Trikolan.desktop"
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/de.trikolan.Trikolan.metainfo.xml" |
    tee "$scratch/appstream.log"
! grep -E '^[EW]:' "$scratch/appstream.log" || { echo "the metainfo has errors or warnings"; exit 1; }
for size in $(cat "$here/../../app/images/icon-sizes"); do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/de.trikolan.Trikolan.png"
    [ "$(identify -format %wx%h "$icon")" = "${size}x${size}" ] || { echo "icon $icon is not ${size}x${size}"; exit 1; }
done
svg="$root/usr/share/icons/hicolor/scalable/apps/de.trikolan.Trikolan.svg"
[ "$(xmllint --xpath 'string(/*[local-name()="svg"]/@viewBox)' "$svg")" = "0 0 32 32" ] ||
    { echo "$svg is no drawing on the icon's grid"; exit 1; }

"$here/fresh-machine.sh" "$deb" "$build/package/fresh-machine"
