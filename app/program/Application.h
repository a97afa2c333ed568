#pragma once

#include <QString>

class QApplication;
class QWidget;

// program/: the program itself, to the desktop it runs on: its start (StartUp) and its end
// on a signal (EndingSignals), its title, icon and style (here), its faces (Fonts) and its
// artwork (Artwork). Where its windows go and how they behave among the window system's is
// windowing/'s; what screen readers hear, accessibility/'s.
namespace trikolan::program {

// Names the program to the desktop and captions every box.
inline const QString ApplicationTitle = QStringLiteral("Trikolan");

// Before the first window is made, which starts Qt's accessibility bridge on the session
// bus. Where the environment knows no session bus, D-Bus would autolaunch one for it: a
// daemon that outlives the program and leaves its address below HOME. With a session bus
// nothing changes.
void AvoidSessionBusAutolaunch();

// The application title, the program's icon, and what every window of it shares.
void SetUpApplication(QApplication& application);

// Shows the main window named by the application title in the taskbar, and active, so
// that its first control has the focus also where no window manager activates it.
void ShowMainWindow(QWidget& window);

} // namespace trikolan::program
