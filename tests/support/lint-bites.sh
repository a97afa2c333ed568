#!/usr/bin/env bash
# The format check fails where it should, in a tree without git as a source archive has:
# on a misformatted file, and on a tree where it finds nothing to check.
set -euo pipefail
repo=$(realpath "$(dirname "$0")/../..")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

tree() { # a tree of its own with the lint script, the format rules and the given file
    rm -rf "$scratch/tree" && mkdir -p "$scratch/tree/tests/support"
    cp "$repo/tests/support/lint.sh" "$scratch/tree/tests/support/"
    cp "$repo/.clang-format" "$scratch/tree/"
    if [ -n "$1" ]; then mkdir -p "$scratch/tree/app" && cp "$1" "$scratch/tree/app/"; fi
}
expect() { # expect pass|fail description
    local status=0
    bash "$scratch/tree/tests/support/lint.sh" format >"$scratch/log" 2>&1 || status=$?
    if { [ "$1" = pass ] && [ $status -ne 0 ]; } || { [ "$1" = fail ] && [ $status -eq 0 ]; }; then
        echo "format check should $1 $2, exit status $status:"; cat "$scratch/log"; exit 1
    fi
    echo "format check does $1 $2"
}

tree "$repo/app/main.cpp"
expect pass "on the program's entry as it is"

sed 's/^int main(int argc, char\*\* argv) {$/int  main( int argc,char** argv ){/' "$repo/app/main.cpp" >"$scratch/main.cpp"
! cmp -s "$scratch/main.cpp" "$repo/app/main.cpp" || { echo "the planted misformatting no longer applies"; exit 1; }
tree "$scratch/main.cpp"
expect fail "on a misformatted entry"

tree ""
expect fail "on a tree with nothing to check"
