#!/usr/bin/env bash
# The project's code is formatted by .clang-format and clean under .clang-tidy:
#   lint.sh format | lint.sh tidy BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')

case "$1" in
format)
    clang-format --dry-run -Werror "${sources[@]}"
    ;;
tidy)
    # One unit a process, as many at once as there are cores; GCC-only warnings mean nothing to it.
    # The consumer builds only against an installed library, which the build tree does not name.
    git ls-files 'calc/*.cpp' 'app/*.cpp' 'tools/*.cpp' 'tests/*.cpp' 'bench/*.cpp' 'fuzz/*.cpp' ':!tests/consumer/*' |
        xargs -P "$(nproc)" -n 1 clang-tidy -p "$2" --quiet --extra-arg=-Wno-unknown-warning-option --warnings-as-errors='*' 2> >(grep -v "warnings generated" >&2)
    ;;
esac
