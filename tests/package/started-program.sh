#!/usr/bin/env bash
# Starts the program installed in a system root on this X server and checks what a user
# sees first: the window, the print dialog in German, and boxes set in a proportional face.
#   started-program.sh ROOT
set -euo pipefail
machine=$1
# Every wait catches only a hang: the one scale of all the tests' bounds stretches it.
patience=$((30 * ${TRIKOLAN_SLOWDOWN:-1}))

mkdir -p -m 700 "$machine/tmp/runtime"
chroot "$machine" env -i DISPLAY="$DISPLAY" CUPS_SERVER="$CUPS_SERVER" HOME=/root PATH=/usr/bin:/bin \
    XDG_RUNTIME_DIR=/tmp/runtime /usr/bin/trikolan &
program=$!
trap 'kill "$program" 2>/dev/null || true' EXIT

visible() { # visible TITLE_PATTERN: the first visible window so named, waited for
    timeout "$patience" xdotool search --sync --onlyvisible --name "$1" | head -1
}
gone() { # gone WINDOW: waits until the window is no longer shown
    for _ in $(seq $((patience * 10))); do
        xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
        sleep 0.1
    done
    echo "window $1 stays open"
    return 1
}
picture() { # picture NAME: what the screen shows, kept where the test's artifacts go
    [ -z "${TRIKOLAN_ARTIFACTS:-}" ] || { mkdir -p "$TRIKOLAN_ARTIFACTS" && import -window root "$TRIKOLAN_ARTIFACTS/$1"; }
}
click() { # click X Y: a mouse click at a point of the main window's client area
    xdotool mousemove --window "$window" "$1" "$2" click 1
}

window=$(visible '^Trikolan 1.0$')
[ -n "$window" ] || { echo "the installed program showed no window"; exit 1; }
echo "the installed program shows its window"

click 360 47 # "Drucken"
dialog=$(visible '^Drucken$')
[ -n "$dialog" ] || { echo "no German print dialog"; exit 1; }
picture fresh-machine-print-dialog.png
xdotool windowactivate --sync "$dialog" key Escape
gone "$dialog"
echo "the print dialog comes up in German"

# A face of one width for every character sets a text of narrow letters as wide as one
# of broad letters; a proportional face does not.
box_width() { # box_width TEXT NAME: the width of the box that leaving "Maschen / 10cm" with TEXT shows
    printf %s "$1" | xclip -selection clipboard >/dev/null 2>&1
    click 278 25 # "Maschen / 10cm"
    xdotool key --clearmodifiers ctrl+a ctrl+v Tab
    local box
    box=$(visible '^Trikolan$')
    [ -n "$box" ] || { echo "no box for $1" >&2; return 1; }
    xwininfo -id "$box" | awk '/Width:/ { print $2 }'
    picture "fresh-machine-box-$2.png"
    xdotool windowactivate --sync "$box" key Return
    gone "$box" >&2
}
narrow=$(box_width iiiiiiiiiiiiiiiiiiiiiiiii narrow)
broad=$(box_width WWWWWWWWWWWWWWWWWWWWWWWWW broad)
echo "a box quoting 25 times i is $narrow pixels wide, one quoting 25 times W $broad"
[ "$((broad - narrow))" -ge 100 ] || { echo "the boxes are set in a face of fixed width"; exit 1; }
