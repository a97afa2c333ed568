/*
 * Presses a key chord by one of two routes, chosen by TRIKOLAN_WINDOW_MANAGER: a Mutter remote
 * desktop session over D-Bus for "mutter", or else a single xdotool command. The D-Bus route must
 * start its session before it sends keys and stop it afterwards, and it carries one success flag
 * through all the steps.
 */
#include "WindowManagerKeys.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QStringList>

#include <algorithm>

#include "XServer.h"

namespace windowmanager {

namespace {

constexpr auto RemoteDesktop = "org.gnome.Mutter.RemoteDesktop";

bool Called(const QDBusMessage& call) {
    return QDBusConnection::sessionBus().call(call).type() == QDBusMessage::ReplyMessage;
}

// A remote desktop session lives as long as the connection that asked for it: the test's
// own session bus connection, for one press at a time.
bool PressThroughMutter(const QList<quint32>& keysyms) {
    const QDBusReply<QDBusObjectPath> session =
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            RemoteDesktop, "/org/gnome/Mutter/RemoteDesktop", RemoteDesktop, "CreateSession"));
    if (!session.isValid())
        return false;
    const auto sessionCall = [&](const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            RemoteDesktop, session.value().path(), QStringLiteral("%1.Session").arg(RemoteDesktop), method);
        call.setArguments(arguments);
        return Called(call);
    };
    bool pressed = sessionCall("Start");
    const auto notify = [&](quint32 keysym, bool down) {
        return sessionCall("NotifyKeyboardKeysym", {keysym, down});
    };
    // After a failed start or press, the remaining keys are not pressed.
    for (const quint32 keysym : keysyms)
        pressed = pressed && notify(keysym, true);
    // The call stands before the flag, so every key is released even after a failure and none
    // stays down. Alt, F4 is released as F4, Alt.
    for (auto keysym = keysyms.rbegin(); keysym != keysyms.rend(); ++keysym)
        pressed = notify(*keysym, false) && pressed;
    // The session is stopped whether or not the keys went through.
    return sessionCall("Stop") && pressed;
}

// Keysyms 0xffe9 and 0xffc1 are joined to "0xffe9+0xffc1", which xdotool presses as one chord.
QString XdotoolName(quint32 keysym) {
    return QStringLiteral("0x%1").arg(keysym, 0, 16);
}

} // namespace

bool PressKeys(const QList<quint32>& keysyms) {
    if (qEnvironmentVariable("TRIKOLAN_WINDOW_MANAGER") == QLatin1String("mutter"))
        return PressThroughMutter(keysyms);
    QStringList names;
    std::transform(keysyms.begin(), keysyms.end(), std::back_inserter(names), XdotoolName);
    return xserver::Xdotool({"key", names.join('+')});
}

} // namespace windowmanager
