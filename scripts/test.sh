#!/usr/bin/env bash
# Builds Trikolan and runs every test in three stages: the sanitizer build, a short fuzz
# run, then the normal build, whose ctest summary closes the output. Every stage runs
# whatever the one before it did; the exit status is non-zero when any of them failed.
set -euo pipefail
cd "$(dirname "$0")/.."

fuzz_seconds=${TRIKOLAN_FUZZ_SECONDS:-30}
# The presets run four tests at a time; on fewer cores (those this run may use), one a core.
test_jobs=$(nproc)
[ "$test_jobs" -le 4 ] || test_jobs=4

scripts/deps.sh test

# A stage stops at its first failing step. Stages run as conditions, where `set -e` is
# off, so each step is chained explicitly.
sanitizer_stage() {
    cmake --preset sanitize && cmake --build --preset sanitize && ctest --preset sanitize -j "$test_jobs"
}

fuzz_stage() {
    cmake --preset fuzz && cmake --build --preset fuzz || return 1
    local target findings
    for target in $(cat fuzz/targets); do
        findings=build/fuzz/findings/$target
        mkdir -p "$findings" "build/fuzz/corpus/$target" || return 1
        build/fuzz/fuzz/fuzz_$target -max_total_time="$fuzz_seconds" -print_final_stats=1 \
            -artifact_prefix="$findings/" "build/fuzz/corpus/$target" "fuzz/corpus/$target" || return 1
    done
}

normal_stage() {
    cmake --preset default && cmake --build --preset default && ctest --preset default -j "$test_jobs"
}

failed=()
run_stage() {
    local name=$1
    echo "=== $name: started"
    if "${name}_stage"; then
        echo "=== $name: passed"
    else
        echo "=== $name: failed"
        failed+=("$name")
    fi
}

run_stage sanitizer
run_stage fuzz
# The normal build reports last, through its own ctest summary.
if normal_stage; then :; else failed+=(normal); fi

if [ ${#failed[@]} -gt 0 ]; then
    echo "failed stages: ${failed[*]}" >&2
    exit 1
fi
