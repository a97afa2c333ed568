#pragma once

class QApplication;
class QWidget;

namespace trikolan::platform {

// Before the application object exists. Where the environment knows no session bus,
// D-Bus would autolaunch one for Qt's accessibility bridge: a daemon that outlives the
// program and leaves its address below HOME. With a session bus nothing changes.
void AvoidSessionBusAutolaunch();

// The application title, the program's icon, and what every window of it shares.
void SetUpApplication(QApplication& application);

// Shows the main window named by the application title in the taskbar, and active, so
// that its first control has the focus also where no window manager activates it.
void ShowMainWindow(QWidget& window);

} // namespace trikolan::platform
