/*
 * Tells the window system from the name of Qt's running platform plugin, and steers Qt's choice of
 * plugin through the environment.
 */
#include "windowing/Platform.h"

#include <QGuiApplication>
#include <QStringList>

namespace trikolan::windowing {

WindowSystem CurrentWindowSystem() {
    const QString name = QGuiApplication::platformName();
    if (name == QLatin1String("xcb"))
        return WindowSystem::X11;
    if (name == QLatin1String("wayland"))
        return WindowSystem::Wayland;
    return WindowSystem::Other;
}

void PreferXwaylandOnGnome() {
    // The variable is a colon-separated list: "ubuntu:GNOME" matches by its second entry, and an
    // unset variable matches nothing.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
        !desktops.contains(QLatin1String("GNOME"), Qt::CaseInsensitive))
        return;
    // Wayland all the same where no X server can be reached.
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
}

} // namespace trikolan::windowing
