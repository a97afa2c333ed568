#include "desktop/Application.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QWidget>

#include <unistd.h>

#include "Version.h"
#include "desktop/Accessibility.h"
#include "desktop/Activation.h"
#include "desktop/Artwork.h"
#include "desktop/X11.h"

#include <sys/stat.h>

namespace trikolan::desktop {

namespace {

// Qt's own German for its standard dialogs, whatever the user's locale; without the
// translation installed they stay English.
void SpeakGerman(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::German, QLocale::Germany), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

bool SessionBusInRuntimeFolder() {
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    return !folder.isEmpty() && stat((folder + "/bus").constData(), &bus) == 0 && S_ISSOCK(bus.st_mode) &&
           bus.st_uid == getuid();
}

// The ICCCM name of the taskbar entry, for desktops that read no other; Qt sets only
// the EWMH one.
void SetX11IconName(QWidget& window) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection)
        return;
    const QByteArray name = window.windowIconText().toLatin1();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8, static_cast<uint32_t>(name.size()),
                        name.constData());
}

} // namespace

void AvoidSessionBusAutolaunch() {
    // A bus address that refuses every connection; the accessibility bridge then stays off.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !SessionBusInRuntimeFolder())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
}

void SetUpApplication(QApplication& application) {
    SpeakGerman(application);
    // The name, not the display name: Qt would append a display name to every window title.
    QApplication::setApplicationName(ApplicationTitle);
    QApplication::setApplicationVersion(Version);
    QApplication::setDesktopFileName("de.trikolan.Trikolan");
    QApplication::setWindowIcon(ProgramIcon());
    AnnounceWindowsAsFrames();
    AnnounceOnlyTheFocusHeld();
    ReturnActivationFromDialogs();
    // The window is laid out to the pixel for the classic look: captions on the group
    // boxes' frame lines, raised bevels, buttons of the button face.
    if (QStyle* classic = QStyleFactory::create("Windows"))
        QApplication::setStyle(classic);
}

void ShowMainWindow(QWidget& window) {
    // The title bar keeps the window's own title.
    window.setWindowIconText(ApplicationTitle);
    SetX11IconName(window);
    window.show();
    window.activateWindow();
}

} // namespace trikolan::desktop
