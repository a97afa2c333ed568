#pragma once

#include <QList>

// Keys as the user's keyboard makes them, pressed where the desktop itself sees them: the
// window manager's own bindings (Alt+F4) and the compositor's keyboard focus take part.
// Under Xwayland the X server's XTEST keys reach the X clients only, never the compositor
// that manages their windows; on GNOME they go through the compositor's remote desktop
// input instead, and with weston through the X server that weston shows its output on.
namespace keyboard {

// Makes ready the keyboard that the desktop's input needs, before the window it is for is
// shown: on GNOME a new keyboard comes with it, and keys that reach a program before it has
// taken in that keyboard go nowhere.
bool Attach();

// Presses the keys, X keysyms, in order and lets go of them in reverse; true when the
// desktop was handed all of them.
bool Press(const QList<quint32>& keysyms);

} // namespace keyboard
