"""What the screen reader tests share: the bus a screen reader finds the program on, the
program's objects on it, and the focus announcements it hears."""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib


def patience():
    """The tests' one bound on a wait, in seconds: it catches a hang, it never judges speed."""
    slowdown = os.environ.get("TRIKOLAN_SLOWDOWN", "")
    return 20 * (max(1, int(slowdown)) if slowdown.isdigit() else 1)


PATIENCE = patience()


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


def has(accessible, state):
    return accessible.getState().contains(state)


def focused(root):
    return [(a.getRoleName(), a.name) for a in descendants(root) if has(a, pyatspi.STATE_FOCUSED)]


def wait_for(condition):
    """Lets AT-SPI events in until the condition holds; its result, or None after PATIENCE."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        result = condition()
        if result:
            return result
        time.sleep(0.01)
    return None


def wait_until(condition, what):
    """The condition's result, once it holds; ends the test if it does not come."""
    result = wait_for(condition)
    if not result:
        sys.exit(f"waited {PATIENCE} s in vain for {what}")
    return result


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


def boxes(app):
    return [box for box in app if box.getRole() == pyatspi.ROLE_ALERT]


def box_opened(app, announcements):
    """A condition: a box with its OK button focused, once a screen reader has heard of it."""
    def ready():
        if announcements.last() != ("push button", "OK"):
            return None
        return next((box for box in boxes(app) if ("push button", "OK") in focused(box)), None)
    return ready


def open_box(app, announcements, what):
    return wait_until(box_opened(app, announcements), f"the {what} with OK focused")


def main_window(app):
    windows = [child for child in app if child.name == "Trikolan 1.0"]
    if len(windows) != 1:
        sys.exit(f"expected one window 'Trikolan 1.0', found {len(windows)}")
    return windows[0]


def run_with_program(check):
    """Runs the program given as argument, on the session bus found (a private one: run the
    test under dbus-run-session on an X server of its own), with a screen reader announced;
    `check(app, announcements)` returns the faults found. Exits 1 when there are any."""
    announce_screen_reader()
    announcements = FocusAnnouncements()
    program = subprocess.Popen([sys.argv[1]])
    try:
        faults = check(application("Trikolan"), announcements)
    finally:
        program.terminate()
        program.wait()
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
