#include "program/Application.h"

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
#include "accessibility/Accessibility.h"
#include "program/Artwork.h"
#include "windowing/Activation.h"
#include "windowing/X11.h"

#include <sys/stat.h>

namespace trikolan::program {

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
    accessibility::AnnounceWindowsAsFrames();
    accessibility::ListOpenMenus();
    accessibility::AnnounceOnlyTheFocusHeld();
    windowing::ReturnActivationFromDialogs();
    // The window is laid out to the pixel for the classic look: captions on the group
    // boxes' frame lines, raised bevels, buttons of the button face.
    if (QStyle* classic = QStyleFactory::create("Windows"))
        QApplication::setStyle(classic);
}

void ShowMainWindow(QWidget& window) {
    // The title bar keeps the window's own title.
    window.setWindowIconText(ApplicationTitle);
    windowing::x11::SetIconName(static_cast<xcb_window_t>(window.winId()),
                                window.windowIconText().toLatin1());
    window.show();
    window.activateWindow();
}

} // namespace trikolan::program
