#pragma once

#include <QSize>

class QWidget;

namespace trikolan::windowing {

enum class Minimising { Offered, NotOffered };

// Tells the window system, in every way the desktop standards offer, that a window of
// fixed size can be neither resized nor maximised, and whether it can be minimised: Qt
// hands over the size limits (on X11 and Wayland alike) and the Motif hints, which Qt
// always writes as resizable and which are written afresh here before the window shows.
// A maximising carried out all the same is taken back: fluxbox's window menu and keys
// maximise any window, and Qt's own title bar on Wayland always offers to.
void DeclareFixedSize(QWidget& window, Minimising minimising);

// A window declared so fixes its size anew through this, never by setFixedSize: a
// maximising under way on Wayland has lifted its limit, and the size waits until it has
// been taken back.
void FixSize(QWidget& window, QSize size);

} // namespace trikolan::windowing
