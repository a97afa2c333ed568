#include "windowing/Platform.h"

#include <QGuiApplication>

namespace trikolan::windowing {

WindowSystem CurrentWindowSystem() {
    const QString name = QGuiApplication::platformName();
    if (name == QLatin1String("xcb"))
        return WindowSystem::X11;
    if (name == QLatin1String("wayland"))
        return WindowSystem::Wayland;
    return WindowSystem::Other;
}

} // namespace trikolan::windowing
