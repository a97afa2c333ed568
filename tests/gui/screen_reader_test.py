#!/usr/bin/python3
"""What a screen reader learns of the window through AT-SPI: the window announced as a
window, each measure field labelled by its caption alone, no relation given twice, nothing
shown without a name; in a box only OK focused; after a range warning one announcement of
the focus, on the field it returns to.
Runs the program given as argument on the session bus it finds (a private one: run it
under dbus-run-session on an X server of its own)."""
import os
import sys

import pyatspi

from collections import namedtuple

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from screen_reader import descendants, focused, has, main_window, open_box, press, run_with_program, wait_until  # noqa: E402

CAPTIONS = ["Maschen / 10cm", "Reihen / 10cm", "Umfang am Spann", "Höhe Schaft", "Fußlänge komplett"]
GROUPS = ["Wolle", "Fußmaße"]


def relations(accessible):
    return [(relation.getRelationType(), relation.getTarget(i))
            for relation in accessible.getRelationSet() for i in range(relation.getNTargets())]


# Containers that only hold other objects; a screen reader passes over them when unnamed.
CONTAINERS = {pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL}


def unnamed_on_screen(root):
    return [a.getRoleName() for a in descendants(root)
            if has(a, pyatspi.STATE_SHOWING) and not a.name and a.getRole() not in CONTAINERS]


def box_faults(box, what):
    faults = []
    unnamed = unnamed_on_screen(box)
    if unnamed:
        faults.append(f"the {what} shows unnamed objects: {unnamed}")
    if focused(box) != [("push button", "OK")]:
        faults.append(f"in the {what} focused are {focused(box)}, not OK alone")
    return faults


# A field left by a key with a value out of range; the key again, once the value is mended.
RangeWarning = namedtuple("RangeWarning", "key field heading_to")
RANGE_WARNINGS = [
    RangeWarning("Tab", "Höhe Schaft", "Fußlänge komplett"),
    RangeWarning("shift+Tab", "Höhe Schaft", "Umfang am Spann"),
]


def range_warning_faults(app, announcements, case):
    field = ("text", case.field)
    press(case.key)
    wait_until(lambda: announcements.last() == field, f"the focus on {case.field!r}")
    for key in ["9", "9", case.key]:
        press(key)
    box = open_box(app, announcements, "range warning")
    faults = box_faults(box, "range warning")
    since_escape = len(announcements.heard)
    press("Escape")
    wait_until(lambda: field in announcements.heard[since_escape:], f"the focus back on {case.field!r}")
    # Typed over the selected text; leaving raises no box then, and its announcement
    # closes the sequence.
    for key in ["2", "0", case.key]:
        press(key)
    wait_until(lambda: announcements.last() == ("text", case.heading_to), f"the focus on {case.heading_to!r}")
    heard = announcements.heard[since_escape:]
    if heard != [field, ("text", case.heading_to)]:
        faults.append(f"after Escape in the range warning left by {case.key} a screen reader hears "
                      f"{heard}, not {case.field!r} then {case.heading_to!r}")
    return faults


def error_box_faults(app, announcements):
    # The field the focus is in, emptied and left.
    press("BackSpace")
    press("Tab")
    box = open_box(app, announcements, "error box")
    faults = box_faults(box, "error box")
    icons = [a.name for a in descendants(box) if a.getRole() == pyatspi.ROLE_IMAGE]
    if icons != ["Fehler"]:
        faults.append(f"the error box's icons are named {icons}, not 'Fehler'")
    press("Escape")
    return faults


def window_faults(app, announcements):
    faults = []
    window = main_window(app)
    if window.getRole() != pyatspi.ROLE_FRAME:
        faults.append(f"the window is announced as {window.getRoleName()!r}, not as a frame")

    everything = list(descendants(window))
    for caption in CAPTIONS:
        fields = [a for a in everything if a.getRole() == pyatspi.ROLE_TEXT and a.name == caption]
        if len(fields) != 1:
            faults.append(f"expected one field named {caption!r}, found {len(fields)}")
            continue
        labels = [(target.getRoleName(), target.name) for kind, target in relations(fields[0])
                  if kind == pyatspi.RELATION_LABELLED_BY]
        if labels != [("label", caption)]:
            faults.append(f"the field {caption!r} is labelled by {labels}, not by its caption alone")

    for group in GROUPS:
        boxes = [a for a in everything if a.getRole() == pyatspi.ROLE_PANEL and a.name == group]
        labelled = [target for box in boxes for kind, target in relations(box)
                    if kind == pyatspi.RELATION_LABEL_FOR]
        fields = [target.name for target in labelled if target.getRole() == pyatspi.ROLE_TEXT]
        if fields:
            faults.append(f"the group box {group!r} claims to label the fields {fields}")

    for accessible in [window] + everything:
        pairs = relations(accessible)
        if len(pairs) != len(set(pairs)):
            faults.append(f"{accessible.getRoleName()} {accessible.name!r} lists a relation twice: "
                          f"{[(kind.value_name, target.name) for kind, target in pairs]}")

    unnamed = unnamed_on_screen(window)
    if unnamed:
        faults.append(f"the window shows unnamed objects: {unnamed}")

    wait_until(lambda: ("text", CAPTIONS[2]) in focused(window), f"the focus on {CAPTIONS[2]!r}")
    for case in RANGE_WARNINGS:
        faults += range_warning_faults(app, announcements, case)
    faults += error_box_faults(app, announcements)
    return faults


def main():
    run_with_program(window_faults)
    print("the window is a frame, every field is labelled by its caption alone, everything shown is named, "
          "and the focus is announced only where it is")


if __name__ == "__main__":
    main()
