#pragma once

class QApplication;

namespace trikolan::platform {

// The application title, the program's icon, and what every window of it shares.
void SetUpApplication(QApplication& application);

} // namespace trikolan::platform
