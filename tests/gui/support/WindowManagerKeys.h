#pragma once

#include <QList>

// Keys for the window manager's own bindings (Alt+F4, Alt+F10), pressed where it sees
// them. Under Xwayland the X server's XTEST keys reach the X clients only, never the
// compositor that manages their windows; there they go through the compositor's input
// instead (GNOME's remote desktop interface).
namespace windowmanager {

// Presses the keys, X keysyms, in order and lets go of them in reverse; true when the
// window manager was handed all of them.
bool PressKeys(const QList<quint32>& keysyms);

} // namespace windowmanager
