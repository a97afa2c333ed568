#!/usr/bin/python3
"""What a screen reader learns of the window through AT-SPI: the window announced as a
window, each measure field labelled by its caption alone, no relation given twice.
Runs the program given as argument on the session bus it finds (a private one: run it
under dbus-run-session on an X server of its own)."""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

PATIENCE = 30 * int(os.environ.get("TRIKOLAN_SLOWDOWN", "1"))
CAPTIONS = ["Maschen / 10cm", "Reihen / 10cm", "Umfang am Spann", "Höhe Schaft", "Fußlänge komplett"]
GROUPS = ["Wolle", "Fußmaße"]


def announce_screen_reader():
    """Says on the bus that a screen reader runs, as one does when it starts."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)


def application(name):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.1)
    sys.exit(f"no application {name!r} on the accessibility bus")


def descendants(accessible):
    for child in accessible:
        yield child
        yield from descendants(child)


def relations(accessible):
    return [(relation.getRelationType(), relation.getTarget(i))
            for relation in accessible.getRelationSet() for i in range(relation.getNTargets())]


def main():
    announce_screen_reader()
    program = subprocess.Popen([sys.argv[1]])
    faults = []
    try:
        windows = [child for child in application("Trikolan") if child.name == "Trikolan 1.0"]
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
    finally:
        program.terminate()
        program.wait()

    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print("the window is a frame, and every field is labelled by its caption alone")


if __name__ == "__main__":
    main()
