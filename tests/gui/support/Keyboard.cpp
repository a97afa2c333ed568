/*
 * Sends key chords to the desktop by one of two routes, chosen at each call by whether mutter's
 * remote desktop service is on the session bus. With it, keys go as D-Bus calls to a session that
 * is created once and kept; without it, an xdotool process types them. Failures on either route
 * come back as false.
 */
#include "Keyboard.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QProcess>
#include <QStringList>

#include <algorithm>

#include "Patience.h"

#include <X11/keysym.h>

namespace keyboard {

namespace {

// Serves both as the name of the bus service and as the interface that creates sessions.
constexpr auto RemoteDesktop = "org.gnome.Mutter.RemoteDesktop";
constexpr auto SessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";

// Blocks until the answer arrives; an error reply or a timeout counts as false.
bool Called(const QString& path, const QString& interface, const QString& method,
            const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(RemoteDesktop, path, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call).type() == QDBusMessage::ReplyMessage;
}

// A remote desktop session lives as long as the connection that asked for it, the test's
// own session bus connection: one for the whole test, as the keyboard it brings.
QString MutterSession() {
    // Initialised at the first call and kept for the process. A failure is kept too, as an empty
    // path, so later calls do not try again.
    static const QString path = [] {
        const QDBusReply<QDBusObjectPath> session =
            QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                RemoteDesktop, "/org/gnome/Mutter/RemoteDesktop", RemoteDesktop, "CreateSession"));
        const QString started = session.isValid() ? session.value().path() : QString();
        // mutter adds the session's keyboard at its first key: a Shift, which types nothing.
        const bool keyboardAdded =
            !started.isEmpty() && Called(started, SessionInterface, "Start") &&
            Called(started, SessionInterface, "NotifyKeyboardKeysym", {quint32{XK_Shift_L}, true}) &&
            Called(started, SessionInterface, "NotifyKeyboardKeysym", {quint32{XK_Shift_L}, false});
        return keyboardAdded ? started : QString();
    }();
    return path;
}

bool PressThroughMutter(const QList<quint32>& keysyms) {
    const QString session = MutterSession();
    const auto notify = [&](quint32 keysym, bool down) {
        return Called(session, SessionInterface, "NotifyKeyboardKeysym", {keysym, down});
    };
    // After a failed press the remaining keys are not pressed.
    bool pressed = !session.isEmpty();
    for (const quint32 keysym : keysyms)
        pressed = pressed && notify(keysym, true);
    const QList<quint32> released(keysyms.rbegin(), keysyms.rend());
    // notify stands first so that every key is released even after a failure; a key left down
    // would affect later input. Alt and F4 go down in that order, then F4 comes up before Alt.
    for (const quint32 keysym : released)
        pressed = notify(keysym, false) && pressed;
    return pressed;
}

bool OnMutter() {
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    // The interface is null without a session bus connection, which selects xdotool.
    return bus && bus->isServiceRegistered(RemoteDesktop);
}

// Hexadecimal, so no table of key names is needed: XK_F4 becomes "0xffc1".
QString XdotoolName(quint32 keysym) {
    return QStringLiteral("0x%1").arg(keysym, 0, 16);
}

} // namespace

bool Attach() {
    return !OnMutter() || !MutterSession().isEmpty();
}

bool Press(const QList<quint32>& keysyms) {
    if (OnMutter())
        return PressThroughMutter(keysyms);
    QStringList names;
    std::transform(keysyms.begin(), keysyms.end(), std::back_inserter(names), XdotoolName);
    QProcess xdotool;
    if (qEnvironmentVariableIsSet("TRIKOLAN_KEYBOARD_DISPLAY")) {
        // Starts from the whole environment and replaces DISPLAY for the child process alone; the
        // test's own display stays as it is.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", qEnvironmentVariable("TRIKOLAN_KEYBOARD_DISPLAY"));
        xdotool.setProcessEnvironment(environment);
    }
    xdotool.start("xdotool", {"key", names.join('+')});
    // The wait also fails if xdotool could not be started. The exit code means something only
    // after a normal exit, hence the check before it.
    return xdotool.waitForFinished(Patience()) && xdotool.exitStatus() == QProcess::NormalExit &&
           xdotool.exitCode() == 0;
}

} // namespace keyboard
