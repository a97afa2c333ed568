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
# A clone that git refuses (another user's, say) stops here with git's message, rather than
# giving a package of another date.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if [ -e .git ] && command -v git >/dev/null; then
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    else
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)
    fi
fi
export SOURCE_DATE_EPOCH
# Qt's resource compiler does not count the date among its inputs: a build made under
# another date starts afresh.
stamp="$build/source-date-epoch"
if [ -e "$build/CMakeCache.txt" ] && [ "$(cat "$stamp" 2>/dev/null)" != "$SOURCE_DATE_EPOCH" ]; then
    rm -rf "$build"
fi
mkdir -p "$build"
echo "$SOURCE_DATE_EPOCH" >"$stamp"
cmake --preset package -B "$build" >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target trikolan packaging_documents >"$build/build.log" 2>&1 ||
    { cat "$build/build.log"; exit 1; }
rm -f "$build"/trikolan_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
ls "$build"/trikolan_*.deb
