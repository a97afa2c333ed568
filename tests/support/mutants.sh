#!/usr/bin/env bash
# Shows that the tests bite: plants each hand-made fault below, one at a time, in a
# scratch clone of the committed tree outside the repository, builds it, runs the tests
# named to catch that fault and reports which of them failed. Only a named test that
# passed on the tree without faults and fails with the fault counts as a catch. A fault
# finds its file by a text of its own, wherever the file has moved; a fault whose text is
# gone or no longer unique, or whose change no longer applies, is lost, not caught. Exits
# non-zero when a fault slips through or is lost, or a named test fails without any fault.
#   tests/support/mutants.sh [NAME...]           (default: every fault)
#   tests/support/mutants.sh --check [NAME...]   only whether each still applies, in the
#                                                working tree, without building
set -euo pipefail
check_only=0
if [ "${1:-}" = --check ]; then
    check_only=1
    shift
fi
# A source archive has no history to find the faults' files in: the check is skipped.
root=$(git -C "$(dirname "$0")" rev-parse --show-toplevel 2>/dev/null) || exit 77
jobs=6

# fault NAME ANCHOR PERL-SUBSTITUTION CTEST-NAMES...
# The fault goes in the one file of the program's sources that holds ANCHOR, a text as
# it stands in the code. A name ending in * stands for every test whose name begins so,
# such as the rows of a GoogleTest table; NAME{,_wm} names a window test bare and under
# the window manager.
faults=()
fault() {
    local name=$1 anchor=$2 substitution=$3
    shift 3
    faults+=("$name"$'\t'"$anchor"$'\t'"$substitution"$'\t'"$*")
}

fault tab-order '{Edit3, Edit4, Edit5, Edit1' \
    's/\{Edit3, Edit4, Edit5, Edit1/{Edit3, Edit5, Edit4, Edit1/' window_test{,_wm}
fault caret-not-reset 'RichEdit1->SetSelStart(0);' \
    's/\n\s*RichEdit1->SetSelStart\(0\);//' window_test{,_wm}
fault bound-off-by-one 'value < measure.Lowest' \
    's/value < measure.Lowest/value <= measure.Lowest/' 'Bounds/Ranges.WarnOutsideTheBounds/*'
fault hex-prefix-dropped '{"0x", "0X", "$", "x", "X"}' \
    's/\{"0x", "0X", "\$", "x", "X"\}/{"0x", "0X", "x", "X"}/' 'MeasureSyntax/AcceptedText.*'
fault page-top-moved 'FirstLineTopMm = 12.0' \
    's/FirstLineTopMm = 12\.0/FirstLineTopMm = 12.5/' 'PageLayout.*' printing_test{,_wm}
fault box-without-escape 'setEscapeButton(Ok);' \
    's/\n\s*setEscapeButton\(Ok\);//' input_checks_test{,_wm}
# The press that raised the box reaches the button after the box: it stays down.
fault button-left-down 'return std::exchange(m_swallowPress, false);' \
    's/return std::exchange\(m_swallowPress, false\);/return std::exchange(m_swallowPress, false) \&\& false;/' \
    input_checks_test{,_wm} focus_around_boxes_test{,_wm}
# Neither the box nor the window gives the focus back to the field it warned of.
fault focus-not-returned 'field->ReturnFocus();' \
    's/ShowMessage\(FromUtf8\(\*warning\), field\);\n\s*field->ReturnFocus\(\);/ShowMessage(FromUtf8(*warning));/' \
    input_checks_test{,_wm}
fault job-name-not-empty '"job-name", nullptr, ""' \
    's/"job-name", nullptr, ""/"job-name", nullptr, "Trikolan"/' print_system_test{,_wm}
# A job asked for before its document is drawn is left waiting when the drawing fails.
fault failed-drawing-leaves-job 'CancelJob(name, job);' \
    's/\n\s*if \(const int job = m_connection->CreatedJob\(printer\)\)\n\s*CancelJob\(name, job\);//' \
    print_spooler_test
# The window icon's built-in pixels taken as not premultiplied.
fault icon-pixels-straight 'reinterpret_cast<const uchar*>(rendition.pixels)' \
    's/rendition.size,\s*QImage::Format_ARGB32_Premultiplied/rendition.size, QImage::Format_ARGB32/' \
    scaled_screen_test{,_wm}
# The socket a document goes out on is never named: an ending signal cannot cut the send.
fault send-not-cut-on-signal 'Sending sending(sends, socket);' \
    's/\n\s*const [\w:]*Sending sending\(sends, socket\);//' ending_test{,_wm}
# A caret the user placed in a field becomes a selection when the window is active again.
fault caret-selected-on-return '&& !windowCameBack)' \
    's/&& !windowCameBack\)/\&\& (!windowCameBack || true))/' \
    input_checks_test{,_wm}
# The window is fitted as if the available area began at the screen's corner.
fault area-taken-from-the-corner 'start + length - (areaStart + areaLength)' \
    's/start \+ length - \(areaStart \+ areaLength\)/start + length - areaLength/' window_test{,_wm}
# A reason that ends in a full stop gets a second one.
fault second-full-stop "text.back() > QLatin1Char('.')" \
    "s/text.back\(\) > QLatin1Char\('.'\)/text.back() >= QLatin1Char('.')/" \
    boxes_test{,_wm} print_failure_test{,_wm}
fault message-label-guesses-format 'MessageLabel::MessageLabel(' \
    's/\n\s*setTextFormat\(Qt::PlainText\);//' boxes_test{,_wm}
fault box-guesses-format 'class Box : public QMessageBox' \
    's/\n\s*setTextFormat\(Qt::PlainText\);//' boxes_test{,_wm}
# The control that the returning focus leaves runs its own check.
fault focus-return-unguarded 'OnExit && flow.ChecksExit() &&' \
    's/OnExit && flow.ChecksExit\(\) &&/OnExit \&\& (flow.ChecksExit() || true) \&\&/' input_checks_test{,_wm}
# The first window has started the accessibility bridge, and a bus with it, before the avoidance.
# shellcheck disable=SC2016 # the captures are perl's
fault bus-avoided-too-late 'TForm1 window;' \
    's/(\n\s*[\w:]*AvoidSessionBusAutolaunch\(\);)(.*?TForm1 window;)/$2$1/s' \
    program_test{,_wm}
# The printing library is loaded as the window is made.
# shellcheck disable=SC2016 # the capture is perl's
fault printing-loaded-at-start 'PrintDialog1 = m_printDialog.get();' \
    's/(PrintDialog1 = m_printDialog.get\(\);)/$1\n    PrintDialog1->Target();/' program_test{,_wm}

# The Delete key goes through the fields' key filter, which drops it as no digit.
fault delete-key-filtered 'event.key() == Qt::Key_Delete' \
    's/event.key\(\) == Qt::Key_Delete \|\| //' input_checks_test{,_wm}
# A click into a field selects the whole of its text.
fault click-selects-all 'reason != Qt::MouseFocusReason' \
    's/reason != Qt::MouseFocusReason && //' focus_around_boxes_test{,_wm}
# Ctrl+Shift+Insert, which pastes the selection, is checked against the clipboard, and
# Shift+Insert against the selection.
fault paste-key-checks-clipboard 'PasteKeyMode(const QKeyEvent& key)' \
    's/key.modifiers\(\) == \(Qt::ControlModifier \| Qt::ShiftModifier\)/key.modifiers() == Qt::ShiftModifier/' \
    outside_text_test{,_wm}
# A box leaves out the middle of a text one character shorter than it needs to.
fault box-text-shortened-early 'text.size() <= 2 * keep + 1' \
    's/text.size\(\) <= 2 \* keep \+ 1/text.size() <= 2 * keep/' boxes_test{,_wm}
# A refusal of the document with an HTTP status below 500 is taken for a lost connection.
fault refusals-only-from-500 'answer >= HTTP_STATUS_BAD_REQUEST' \
    's/answer >= HTTP_STATUS_BAD_REQUEST/answer >= HTTP_STATUS_SERVER_ERROR/' refused_document_test
# An abandon that comes before the send begins leaves the send's socket open.
fault earlier-abandon-not-cut 'Sending(SendAbandon& sends, int socket) noexcept' \
    's/\n\s*if \(sends.Abandoned\(\)\)\n\s*Cut\(socket\);//' send_abandon_test

selected=("$@")
wanted() {
    [ ${#selected[@]} -eq 0 ] && return 0
    local name
    for name in "${selected[@]}"; do [ "$name" = "$1" ] && return 0; done
    return 1
}
# The faults asked for, every one where none is named.
chosen=()
for entry in "${faults[@]}"; do
    IFS=$'\t' read -r name _ <<<"$entry"
    if wanted "$name"; then chosen+=("$entry"); fi
done

# plant TREE NAME ANCHOR SUBSTITUTION [--dry]: plants the fault in the one source file of
# the tree that holds the anchor, or with --dry only finds out whether it would change it.
# Fails, saying why the fault is lost, when no file or several hold the anchor or the
# change leaves the file as it was.
plant() {
    local tree=$1 name=$2 anchor=$3 substitution=$4 dry=${5:-} files target
    mapfile -t files < <(git -C "$tree" grep -lF -e "$anchor" -- . ':!tests' ':!bench' ':!fuzz' ':!docs' ':!*.md')
    if [ ${#files[@]} -ne 1 ]; then
        printf '%-30s LOST: %s\n' "$name" "${#files[@]} files hold '$anchor'${files[*]:+: ${files[*]}}"
        return 1
    fi
    target="$tree/${files[0]}"
    if perl -0pe "$substitution" "$target" | cmp -s - "$target"; then
        printf '%-30s LOST: %s\n' "$name" "no longer applies to ${files[0]}"
        return 1
    fi
    [ "$dry" = --dry ] || perl -0pi -e "$substitution" "$target"
}

if [ $check_only -eq 1 ]; then
    lost=0
    for entry in "${chosen[@]}"; do
        IFS=$'\t' read -r name anchor substitution _ <<<"$entry"
        if plant "$root" "$name" "$anchor" "$substitution" --dry; then
            printf '%-30s applies\n' "$name"
        else
            lost=1
        fi
    done
    exit $lost
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
src="$scratch/src"
build="$scratch/build"
git clone --quiet --no-local "$root" "$src"
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIKOLAN_WARNINGS_AS_ERRORS=ON \
    -DTRIKOLAN_BUILD_BENCHMARKS=OFF >"$scratch/configure.log"

# run LOG NAMES...: runs exactly the named tests; prints each that ran with its result,
# "passed" or "failed" (a time-out or a crash included), and "missing" for a name that
# matched no test.
run() {
    local log=$1 pattern
    shift
    pattern="^($(printf '%s\n' "$@" | sed -E 's/[][\.^$+?(){}|/]/\\&/g; s/\*$/.*/; s/([^.])\*/\1\\*/g' |
        paste -sd '|'))\$"
    ctest --test-dir "$build" -R "$pattern" -j "$jobs" --output-on-failure --output-junit "$log.xml" \
        >"$log" 2>&1 || true
    python3 - "$log.xml" "$@" <<'PYTHON'
import html
import re
import sys

# The report quotes what the tests printed, which need not be valid XML: read the tags only.
report = open(sys.argv[1], encoding="utf-8", errors="replace").read()
ran = {}
for case in report.split("<testcase ")[1:]:
    head = case[:case.index(">")]
    name = html.unescape(re.search(r'name="([^"]*)"', head).group(1))
    status = re.search(r'status="([^"]*)"', head).group(1)
    body = case[:case.find("</testcase>")] if not head.endswith("/") else ""
    ran[name] = status == "run" and "<failure" not in body
for name in sys.argv[2:]:
    matching = [test for test in ran if test == name or (name.endswith("*") and test.startswith(name[:-1]))]
    if not matching:
        print(f"{name}\tmissing")
    for test in matching:
        print(f"{test}\t{'passed' if ran[test] else 'failed'}")
PYTHON
}

named=()
for entry in "${chosen[@]}"; do
    IFS=$'\t' read -r _ _ _ tests <<<"$entry"
    read -ra list <<<"$tests"
    named+=("${list[@]}")
done
cmake --build "$build" -j "$jobs" >"$scratch/build.log" 2>&1 || { tail -20 "$scratch/build.log"; exit 1; }
unmutated=$(run "$scratch/unmutated.log" "${named[@]}" | awk -F '\t' '$2 != "passed" { print $2 ": " $1 }')
if [ -n "$unmutated" ]; then
    echo "without any fault:"
    echo "$unmutated"
    exit 1
fi

printf '%-30s %s\n' fault "named tests that failed"
slipped=0 caught=0 lost=0 built=0
for entry in "${chosen[@]}"; do
    IFS=$'\t' read -r name anchor substitution tests <<<"$entry"
    git -C "$src" checkout -q -- .
    if ! plant "$src" "$name" "$anchor" "$substitution"; then
        lost=$((lost + 1))
        continue
    fi
    if ! cmake --build "$build" -j "$jobs" >"$scratch/$name.build.log" 2>&1; then
        printf '%-30s caught by the build\n' "$name"
        built=$((built + 1))
        continue
    fi
    read -ra list <<<"$tests"
    mapfile -t failed < <(run "$scratch/$name.log" "${list[@]}" | awk -F '\t' '$2 == "failed" { print $1 }' | sort -u)
    if [ ${#failed[@]} -eq 0 ]; then
        printf '%-30s SLIPPED THROUGH %s\n' "$name" "$tests"
        slipped=$((slipped + 1))
        continue
    fi
    caught=$((caught + 1))
    if [ ${#failed[@]} -gt 4 ]; then
        printf '%-30s %s, %s and %d more\n' "$name" "${failed[0]}" "${failed[1]}" $((${#failed[@]} - 2))
    else
        printf '%-30s %s\n' "$name" "$(printf '%s, ' "${failed[@]}" | sed 's/, $//')"
    fi
done
git -C "$src" checkout -q -- .
echo "caught by a named test: $caught, by the build: $built, slipped through: $slipped, lost: $lost"
[ $slipped -eq 0 ] && [ $lost -eq 0 ]
