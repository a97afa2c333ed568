#!/usr/bin/env bash
# Builds Trikolan and runs every test: the sanitizer build, a short fuzz run, then the
# normal build, whose ctest summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."

fuzz_seconds=${TRIKOLAN_FUZZ_SECONDS:-30}

scripts/deps.sh

cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize

cmake --preset fuzz
cmake --build --preset fuzz
for target in measure_text calculation input_rules page_layout; do
    findings=build/fuzz/findings/$target
    mkdir -p "$findings" "build/fuzz/corpus/$target"
    build/fuzz/fuzz/fuzz_$target -max_total_time="$fuzz_seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "build/fuzz/corpus/$target" "fuzz/corpus/$target"
done

cmake --preset default
cmake --build --preset default
ctest --preset default
