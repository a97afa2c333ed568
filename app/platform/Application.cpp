#include "platform/Application.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>

#include "Version.h"
#include "platform/Accessibility.h"
#include "platform/Artwork.h"
#include "platform/MessageBoxes.h"

namespace trikolan::platform {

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

} // namespace

void SetUpApplication(QApplication& application) {
    SpeakGerman(application);
    // The name, not the display name: Qt would append a display name to every window title.
    QApplication::setApplicationName(ApplicationTitle);
    QApplication::setApplicationVersion(Version);
    QApplication::setDesktopFileName("de.trikolan.Trikolan");
    QApplication::setWindowIcon(ProgramIcon());
    AnnounceWindowsAsFrames();
    // The window is laid out to the pixel for the classic look: captions on the group
    // boxes' frame lines, raised bevels, buttons of the button face.
    if (QStyle* classic = QStyleFactory::create("Windows"))
        QApplication::setStyle(classic);
}

} // namespace trikolan::platform
