#!/usr/bin/python3
"""What a screen reader learns of the window through AT-SPI: the window announced as a
window, each measure field labelled by its caption alone, no relation given twice, nothing
shown without a name; in a box only OK focused; after a range warning one announcement of
the focus, on the field it returns to.
Runs the program given as argument on the session bus it finds (a private one: run it
under dbus-run-session on an X server of its own)."""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

from collections import namedtuple


def patience():
    """The tests' one bound on a wait, in seconds: it catches a hang, it never judges speed."""
    slowdown = os.environ.get("TRIKOLAN_SLOWDOWN", "")
    return 20 * (max(1, int(slowdown)) if slowdown.isdigit() else 1)


PATIENCE = patience()
CAPTIONS = ["Maschen / 10cm", "Reihen / 10cm", "Umfang am Spann", "Höhe Schaft", "Fußlänge komplett"]
GROUPS = ["Wolle", "Fußmaße"]


def announce_screen_reader():
    """Says on the bus that a screen reader runs, as one does when it starts."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, PATIENCE * 1000, None)


def application(name):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.1)
    sys.exit(f"waited {PATIENCE} s in vain for the application {name!r} on the accessibility bus")


def descendants(accessible):
    for child in accessible:
        yield child
        yield from descendants(child)


def relations(accessible):
    return [(relation.getRelationType(), relation.getTarget(i))
            for relation in accessible.getRelationSet() for i in range(relation.getNTargets())]


# Containers that only hold other objects; a screen reader passes over them when unnamed.
CONTAINERS = {pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL}


def has(accessible, state):
    return accessible.getState().contains(state)


def unnamed_on_screen(root):
    return [a.getRoleName() for a in descendants(root)
            if has(a, pyatspi.STATE_SHOWING) and not a.name and a.getRole() not in CONTAINERS]


def focused(root):
    return [(a.getRoleName(), a.name) for a in descendants(root) if has(a, pyatspi.STATE_FOCUSED)]


def wait_until(condition, what):
    """Lets AT-SPI events in until the condition holds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        result = condition()
        if result:
            return result
        time.sleep(0.01)
    sys.exit(f"waited {PATIENCE} s in vain for {what}")


def press(key):
    subprocess.run(["xdotool", "key", key], check=True)


class FocusAnnouncements:
    """Every object announced as focused, in the order a screen reader hears them."""

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self._note, "object:state-changed:focused")

    def _note(self, event):
        if event.detail1 != 1:
            return
        try:
            self.heard.append((event.source.getRoleName(), event.source.name))
        except GLib.GError:
            # Gone before its announcement was read, as a closed box's button.
            self.heard.append(("gone", ""))

    def last(self):
        return self.heard[-1] if self.heard else None


def open_box(app, announcements, what):
    """The box once its OK button has the focus and a screen reader has heard of it."""
    def ready():
        if announcements.last() != ("push button", "OK"):
            return None
        return next((box for box in app if box.getRole() == pyatspi.ROLE_ALERT
                     and ("push button", "OK") in focused(box)), None)
    return wait_until(ready, f"the {what} with OK focused")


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


def main():
    announce_screen_reader()
    announcements = FocusAnnouncements()
    program = subprocess.Popen([sys.argv[1]])
    faults = []
    try:
        app = application("Trikolan")
        windows = [child for child in app if child.name == "Trikolan 1.0"]
        if len(windows) != 1:
            sys.exit(f"expected one window 'Trikolan 1.0', found {len(windows)}")
        window = windows[0]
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
    finally:
        program.terminate()
        program.wait()

    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print("the window is a frame, every field is labelled by its caption alone, everything shown is named, "
          "and the focus is announced only where it is")


if __name__ == "__main__":
    main()
