#!/usr/bin/env bash
# Builds the Debian package with Debian's build flags, in build/package unless told
# otherwise, and prints the path of the .deb:
#   package.sh [BUILD_DIR]
set -euo pipefail
source_dir=$(realpath "$(dirname "$0")/..")
build=$(realpath -m "${1:-$source_dir/build/package}")

cd "$source_dir"
mkdir -p "$build"
cmake --preset package -B "$build" >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target trikolan packaging_documents >"$build/build.log" 2>&1 ||
    { cat "$build/build.log"; exit 1; }
rm -f "$build"/trikolan_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
ls "$build"/trikolan_*.deb
