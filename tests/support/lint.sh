#!/usr/bin/env bash
# The project's code is formatted by .clang-format and clean under .clang-tidy:
#   lint.sh format | lint.sh tidy BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."

# The project's own sources under the given folders: git's list in a clone, the tree itself
# in a source archive; build output never counts.
sources_in() {
    if [ -e .git ] && command -v git >/dev/null; then
        git ls-files -- "${@/%//*.cpp}" "${@/%//*.h}"
    else
        find "$@" -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort
    fi
}

# The list as an array; a failing listing (git refusing the tree, say) ends the check with its
# message. A check that found nothing to look at has checked nothing.
sources=()
list_sources() {
    local list
    list=$(sources_in "$@")
    [ -z "$list" ] || mapfile -t sources <<<"$list"
    [ ${#sources[@]} -gt 0 ] || { echo "lint.sh: no sources found to check in $PWD" >&2; exit 1; }
}

case "${1:-}" in
format)
    list_sources .
    clang-format --dry-run -Werror "${sources[@]}"
    echo "clang-format: ${#sources[@]} files checked"
    ;;
tidy)
    list_sources calc app tools tests bench fuzz
    # The consumer builds only against an installed library, which the build tree does not name.
    mapfile -t sources < <(printf '%s\n' "${sources[@]}" | grep '\.cpp$' | grep -v '^tests/consumer/')
    # One unit a process, as many at once as there are cores; GCC-only warnings mean nothing to it.
    printf '%s\n' "${sources[@]}" |
        xargs -P "$(nproc)" -n 1 clang-tidy -p "$2" --quiet --extra-arg=-Wno-unknown-warning-option --warnings-as-errors='*' 2> >(grep -v "warnings generated" >&2)
    echo "clang-tidy: ${#sources[@]} units checked"
    ;;
*)
    echo "usage: lint.sh format | lint.sh tidy BUILD_DIR" >&2
    exit 2
    ;;
esac
