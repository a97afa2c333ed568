#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <utility>

#include "Patience.h"
#include "Unit1.h"
#include "Window.h"
#include "XServer.h"

namespace {

constexpr int PollMs = 10;

// The program's window on the screen, whether the fixture or the test itself opened it.
TForm1* ShownMainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TForm1*>(widget); form && form->isVisible())
            return form;
    return nullptr;
}

// Through the window system, so that Qt's modality applies as it does to a real click.
void ClickEnde(TForm1& window) {
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, ClickPoint(&TForm1::Button3));
}

// The modal window on top; else any dialog that is open, so that one shown without
// modality is answered too instead of waiting for ever.
QWidget* OpenDialog() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(widget) && widget->isVisible())
            return widget;
    return nullptr;
}

// On X, once a window manager running there has framed the window, and Qt has taken in
// where the X server has it: until then the window's own placing may be under way.
bool HasItsPlace(const QWidget& modal) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    const bool framed = !qEnvironmentVariableIsSet("TRIKOLAN_WINDOW_MANAGER") ||
                        !xserver::Property(modal.winId(), "_NET_FRAME_EXTENTS").isEmpty();
    return framed && xserver::KnowsItsPlace(modal);
}

} // namespace

ModalAnswerer::ModalAnswerer() {
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::Poll);
    m_timer.start(PollMs);
}

// A window manager maps and places a window a moment after it shows: it has settled once
// it is exposed, has its place, and two polls in a row find it there. One that never
// settles is answered all the same once the shared patience has run out. Its frame is
// left out: Qt reports it as 1 x 1 now and then under openbox.
bool ModalAnswerer::Settled(QWidget& modal) {
    if (&modal != m_current) {
        m_current = &modal;
        m_pollsSeen = 0;
        m_shown.start();
    }
    ++m_pollsSeen;
    const bool exposed = modal.windowHandle() && modal.windowHandle()->isExposed();
    const bool still = std::exchange(m_lastGeometry, modal.geometry()) == m_lastGeometry;
    return (m_pollsSeen > 1 && exposed && still && HasItsPlace(modal)) || m_shown.hasExpired(Patience());
}

ModalAnswerer::Seen ModalAnswerer::Note(QMessageBox& box) const {
    Seen seen{};
    seen.caption = box.windowTitle();
    seen.text = box.text();
    seen.icon = box.icon();
    for (QAbstractButton* button : box.buttons())
        seen.buttons << button->text().remove('&');
    seen.okIsDefaultAndEscape = box.defaultButton() == box.button(QMessageBox::Ok) &&
                                box.escapeButton() == box.button(QMessageBox::Ok);
    const QPoint offset = box.geometry().center() - box.screen()->geometry().center();
    seen.centredOnScreen = offset.manhattanLength() <= 40;
    if (!seen.centredOnScreen)
        qWarning() << "box at" << box.geometry() << "on a screen of" << box.screen()->geometry();
    if (TForm1* window = tryTheMainWindow ? ShownMainWindow() : nullptr) {
        ClickEnde(*window);
        seen.mainWindowBlocked = window->isVisible();
    }
    return seen;
}

void ModalAnswerer::Poll() {
    QWidget* modal = OpenDialog();
    if (m_acting || !modal || !modal->isVisible() || !Settled(*modal))
        return;
    m_acting = true;
    auto* box = qobject_cast<QMessageBox*>(modal);
    auto* print = qobject_cast<QPrintDialog*>(modal);
    if (box) {
        boxes << Note(*box);
        if (whileBoxOpen)
            whileBoxOpen(*box);
    } else {
        ++dialogsAnswered;
        if (print && whilePrintDialogOpen)
            whilePrintDialogOpen(*print);
    }
    m_acting = false;
    // Unless what the test did has closed it.
    if (modal->isVisible())
        QTest::keyClick(modal, box ? Qt::Key_Return : dialogKey);
}
