#include "platform/Application.h"

#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>

namespace trikolan::platform {

void SetUpApplication(QApplication& application) {
    // The name, not the display name: Qt would append a display name to every window title.
    QApplication::setApplicationName(ApplicationTitle);
    QApplication::setApplicationVersion("1.0");
    QApplication::setDesktopFileName("de.trikolan.Trikolan");
    QApplication::setWindowIcon(QIcon(":/images/trikolan.png"));
    // The window is laid out to the pixel for the classic look: captions on the group
    // boxes' frame lines, raised bevels, buttons of the button face.
    if (QStyle* classic = QStyleFactory::create("Windows"))
        QApplication::setStyle(classic);
    application.setQuitOnLastWindowClosed(true);
}

} // namespace trikolan::platform
