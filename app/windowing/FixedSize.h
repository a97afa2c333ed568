#pragma once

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

} // namespace trikolan::windowing
