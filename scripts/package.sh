#!/usr/bin/env bash
# Builds the Debian package with Debian's build flags, in build/package unless told
# otherwise, and prints the path of the .deb:
#   package.sh [BUILD_DIR]
set -euo pipefail
source_dir=$(realpath "$(dirname "$0")/..")
build=$(realpath -m "${1:-$source_dir/build/package}")

cd "$source_dir"
# One commit gives one package, wherever and whenever it is built: the archive members and
# the images' times in Qt's resource data take this date.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)
fi
export SOURCE_DATE_EPOCH
mkdir -p "$build"
cmake --preset package -B "$build" >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target trikolan packaging_documents >"$build/build.log" 2>&1 ||
    { cat "$build/build.log"; exit 1; }
rm -f "$build"/trikolan_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
ls "$build"/trikolan_*.deb
