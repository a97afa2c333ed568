#!/usr/bin/python3
"""What a screen reader may change through AT-SPI: nothing of the instructions, which it
reads as before, and a field only as the user may: an edit within the bound goes in, one
beyond it is refused whole with the one box that tells of it.
Runs the program given as argument on the session bus it finds (a private one: run it
under dbus-run-session on an X server of its own)."""
import os
import sys

import pyatspi
from gi.repository import Atspi, GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from screen_reader import (box_opened, boxes, descendants, main_window, press, run_with_program,  # noqa: E402
                           wait_for, wait_until)

FORGED = "GEFAELSCHT: 999 Maschen anschlagen\n"
TOO_LONG = "Der Text ist zu lang und wurde nicht eingefügt: Ein Feld nimmt höchstens 10.000 Zeichen auf."

# Each call an editor makes; the bridge's own check of the interfaces offered is left out.
AREA_EDITS = [
    ("setTextContents", lambda area: Atspi.EditableText.set_text_contents(area, FORGED)),
    ("insertText", lambda area: Atspi.EditableText.insert_text(area, 0, FORGED, len(FORGED))),
    ("deleteText", lambda area: Atspi.EditableText.delete_text(area, 0, 20)),
]

FIELD_EDITS_TOO_LONG = [
    ("insertText", lambda field: Atspi.EditableText.insert_text(field, 0, "1" * 20000, 20000)),
    ("setTextContents", lambda field: Atspi.EditableText.set_text_contents(field, "2" * 20000)),
]


def text_of(accessible):
    return Atspi.Text.get_text(accessible, 0, -1)


def named(window, role, name):
    found = [a for a in descendants(window) if a.getRole() == role and a.name == name]
    if len(found) != 1:
        sys.exit(f"expected one {role.value_nick} named {name!r}, found {len(found)}")
    return found[0]


def attempt(edit, accessible):
    """An edit, whatever the program answers: Qt's bridge answers True whatever became of it."""
    try:
        edit(accessible)
    except GLib.Error:
        pass


def area_faults(window):
    area = named(window, pyatspi.ROLE_TEXT, "Anleitung")
    Atspi.Action.do_action(named(window, pyatspi.ROLE_PUSH_BUTTON, "Berechnen"), 0)
    instructions = wait_until(lambda: text_of(area), "the instructions in the area")
    faults = []
    for name, edit in AREA_EDITS:
        attempt(edit, area)
        if text_of(area) != instructions:
            faults.append(f"{name} changed the instructions to {text_of(area)[:60]!r}")
    # Read as a screen reader reads along: line by line from the caret.
    line = Atspi.Text.get_text_at_offset(area, 0, Atspi.TextBoundaryType.LINE_START)
    first_line = instructions.split("\n")[0]
    if line.content.rstrip("\n") != first_line or line.start_offset != 0:
        faults.append(f"the first line is read as {line.content!r} from {line.start_offset}, not {first_line!r}")
    Atspi.Text.set_caret_offset(area, len(first_line) + 1)
    if Atspi.Text.get_caret_offset(area) != len(first_line) + 1:
        faults.append("the caret cannot be moved to the second line")
    return faults


def field_faults(app, window, announcements):
    field = named(window, pyatspi.ROLE_TEXT, "Maschen / 10cm")
    before = text_of(field)
    faults = []
    # Within the bound: the edit goes in, and out again.
    Atspi.EditableText.insert_text(field, len(before), "7", 1)
    if text_of(field) != before + "7":
        faults.append(f"inserting '7' into {before!r} gave {text_of(field)!r}")
    Atspi.EditableText.delete_text(field, len(before), len(before) + 1)
    if text_of(field) != before:
        faults.append(f"deleting the '7' again gave {text_of(field)!r}, not {before!r}")

    for name, edit in FIELD_EDITS_TOO_LONG:
        attempt(edit, field)
        box = wait_for(box_opened(app, announcements))
        if not box:
            faults.append(f"{name} of 20,000 characters opened no box; the field holds {len(text_of(field))}")
            continue
        told = [a.name for a in descendants(box)]
        if TOO_LONG not in told:
            faults.append(f"the box after {name} of 20,000 characters says {told}, not {TOO_LONG!r}")
        if len(boxes(app)) != 1:
            faults.append(f"{name} of 20,000 characters opened {len(boxes(app))} boxes")
        if text_of(field) != before:
            faults.append(f"{name} of 20,000 characters left {len(text_of(field))} characters in the field")
        press("Return")
        wait_until(lambda: not boxes(app), f"the box after {name} to close")
    return faults


def faults_found(app, announcements):
    window = main_window(app)
    return area_faults(window) + field_faults(app, window, announcements)


def main():
    run_with_program(faults_found)
    print("the instructions refuse every edit and read as before; a field takes an edit within its bound "
          "and refuses one beyond it with one box")


if __name__ == "__main__":
    main()
