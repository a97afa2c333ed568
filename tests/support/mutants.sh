#!/usr/bin/env bash
# Shows that the tests bite: builds the program once for each hand-made fault below, in a
# scratch copy of the committed tree, runs the tests that should catch it, and reports
# whether they did. Exits non-zero when a fault slips through or no longer applies.
#   tests/support/mutants.sh [NAME...]      (default: every fault)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
scratch="$root/build/mutants"

# fault NAME FILE PERL-SUBSTITUTION CTEST-SELECTION
faults=()
fault() { faults+=("$1"$'\t'"$2"$'\t'"$3"$'\t'"$4"); }

fault tab-order app/Unit1.cpp \
    's/\{Edit3, Edit4, Edit5, Edit1/{Edit3, Edit5, Edit4, Edit1/' '-R ^window_test'
fault caret-not-reset app/Unit1.cpp \
    's/\n\s*RichEdit1->SetSelStart\(0\);//' '-R ^window_test'
fault bound-off-by-one calc/src/InputRules.cpp \
    's/value < measure.Lowest/value <= measure.Lowest/' '-L calc'
fault hex-prefix-dropped calc/src/MeasureText.cpp \
    's/\{"0x", "0X", "\$", "x", "X"\}/{"0x", "0X", "x", "X"}/' '-L calc'
fault page-top-moved calc/include/trikolan/PageLayout.h \
    's/FirstLineTopMm = 12\.0/FirstLineTopMm = 12.5/' '-L calc|print'
fault box-without-escape app/platform/MessageBoxes.cpp \
    's/\n\s*setEscapeButton\(Ok\);//' '-R ^input_checks_test'
# The press that raised the box reaches the button after the box: it stays down.
fault button-left-down app/platform/MessageBoxes.cpp \
    's/return std::exchange\(m_swallowPress, false\);/return std::exchange(m_swallowPress, false) \&\& false;/' \
    '-R ^(input_checks|focus_around_boxes)_test'
fault focus-not-returned app/Unit1.cpp \
    's/\n\s*field->ReturnFocus\(\);//' '-R ^input_checks_test'
fault job-name-not-empty app/platform/PrintSpooler.cpp \
    's/cupsCreateJob\(http, queue.constData\(\), ""/cupsCreateJob(http, queue.constData(), "Trikolan"/' '-R ^print_system_test'

selected=("$@")
wanted() {
    [ ${#selected[@]} -eq 0 ] && return 0
    local name
    for name in "${selected[@]}"; do [ "$name" = "$1" ] && return 0; done
    return 1
}

rm -rf "$scratch"
mkdir -p "$scratch"
git worktree add --detach --force "$scratch/src" HEAD >/dev/null 2>&1
trap 'git worktree remove --force "$scratch/src" >/dev/null 2>&1 || true' EXIT
cmake -S "$scratch/src" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTRIKOLAN_BUILD_BENCHMARKS=OFF >/dev/null

slipped=0
for entry in "${faults[@]}"; do
    IFS=$'\t' read -r name file substitution tests <<<"$entry"
    wanted "$name" || continue
    git -C "$scratch/src" checkout -q -- .
    target="$scratch/src/$file"
    before=$(sha1sum <"$target")
    perl -0pi -e "$substitution" "$target"
    if [ "$(sha1sum <"$target")" = "$before" ]; then
        printf '%-20s does not apply to %s any more\n' "$name" "$file"
        slipped=1
        continue
    fi
    if ! cmake --build "$scratch/build" >"$scratch/$name.log" 2>&1; then
        printf '%-20s caught by the build\n' "$name"
        continue
    fi
    # shellcheck disable=SC2086 # the selection is ctest options
    if ctest --test-dir "$scratch/build" $tests -j "$(nproc)" >>"$scratch/$name.log" 2>&1; then
        printf '%-20s SLIPPED THROUGH %s\n' "$name" "$tests"
        slipped=1
    else
        failed=$(sed -nE 's/^\s*[0-9]+ - (.*) \((Failed|Timeout|SEGFAULT|Subprocess aborted)\)$/\1/p' \
            "$scratch/$name.log" | head -3 | paste -sd ',' || true)
        printf '%-20s caught by %s\n' "$name" "$failed"
    fi
done
git -C "$scratch/src" checkout -q -- .
exit $slipped
