#!/usr/bin/python3
"""What a screen reader finds of a field's context menu while it is open, opened by the Menu
key: a popup menu among the application's windows, its parent the application as Qt tells,
with the field's German entries; a screen reader hears the entry the arrow keys move to;
after Escape the menu is gone and the focus back in the field.
Runs the program given as argument on the session bus it finds (a private one: run it
under dbus-run-session on an X server of its own)."""
import os
import sys

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from screen_reader import descendants, focused, main_window, press, run_with_program, wait_for, wait_until  # noqa: E402

FIELD = "Maschen / 10cm"
# Qt's own German for a line edit's menu, as the bridge names them: without the accelerator
# marks, before the tab that leads to the shortcut.
ENTRIES = ["Rückgängig", "Wiederherstellen", "Ausschneiden", "Kopieren", "Einfügen", "Löschen",
           "Alles auswählen"]


def entries(menu):
    return [item.name.split("\t")[0] for item in menu if item.getRole() == pyatspi.ROLE_MENU_ITEM]


def open_menus(app):
    """The popup menus anywhere in the application's tree; a closed one no longer answers."""
    try:
        return [a for a in descendants(app) if a.getRole() == pyatspi.ROLE_POPUP_MENU]
    except GLib.Error:
        return []


def menu_faults(app, window, announcements):
    field = next(a for a in descendants(window) if a.getRole() == pyatspi.ROLE_TEXT and a.name == FIELD)
    field.queryComponent().grabFocus()
    wait_until(lambda: ("text", FIELD) in focused(window), f"the focus on {FIELD!r}")
    press("Menu")
    menus = wait_for(lambda: open_menus(app))
    if not menus:
        return ["the Menu key opened no menu a screen reader finds in the application"]
    faults = []
    menu = menus[0]
    place = [(m.parent.getRoleName() if m.parent else None, m.getIndexInParent()) for m in menus]
    if len(menus) != 1 or menu.parent is None or menu.parent.getRole() != pyatspi.ROLE_APPLICATION \
            or menu.parent[menu.getIndexInParent()] != menu:
        faults.append(f"the menus found have (parent, index) {place}, not one among the application's")
    if entries(menu) != ENTRIES:
        faults.append(f"the menu's entries are {entries(menu)}, not {ENTRIES}")
    since = len(announcements.heard)
    press("Down")
    heard = wait_for(lambda: [a for a in announcements.heard[since:] if a[0] == "menu item"])
    if not heard or heard[-1][1].split("\t")[0] not in ENTRIES:
        faults.append(f"after Down a screen reader hears {announcements.heard[since:]}, not an entry")
    press("Escape")
    if not wait_for(lambda: not open_menus(app) and ("text", FIELD) in focused(window)):
        faults.append(f"after Escape the menus {open_menus(app)} stay, the focus is on {focused(window)}")
    return faults


def faults_found(app, announcements):
    window = main_window(app)
    return menu_faults(app, window, announcements)


def main():
    run_with_program(faults_found)
    print("a field's open context menu is a popup menu of the application with its German entries; "
          "its entries are heard, and Escape takes it away")


if __name__ == "__main__":
    main()
