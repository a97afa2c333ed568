#include "BoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <utility>

#include "Unit1.h"

BoxAnswerer::BoxAnswerer() {
    connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::Poll);
    m_timer.start(10);
}

void BoxAnswerer::Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || !box->windowHandle() || !box->windowHandle()->isExposed())
        return;
    // A window manager places and frames the box a moment after it shows.
    if (box != m_current) {
        m_current = box;
        m_firstSeen.start();
    }
    const QRect settling = std::exchange(m_lastGeometry, box->frameGeometry());
    if (m_firstSeen.elapsed() < 60 || settling != m_lastGeometry || !m_lastGeometry.contains(box->geometry()))
        return;
    Seen seen;
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* button : box->buttons())
        seen.buttons << button->text().remove('&');
    seen.okIsDefaultAndEscape = box->defaultButton() == box->button(QMessageBox::Ok) &&
                                box->escapeButton() == box->button(QMessageBox::Ok);
    const QPoint offset = box->frameGeometry().center() - box->screen()->geometry().center();
    seen.centredOnScreen = offset.manhattanLength() <= 40;
    if (!seen.centredOnScreen)
        qWarning() << "box at" << box->frameGeometry() << box->geometry() << box->windowHandle()->geometry()
                   << "screen" << box->screen()->geometry() << "window manager"
                   << qEnvironmentVariable("TRIKOLAN_WINDOW_MANAGER");
    seen.mainWindowBlocked = Form1 && QApplication::activeModalWidget() != Form1 && box->isModal();
    if (whileOpen)
        whileOpen();
    boxes << seen;
    QTest::keyClick(box, Qt::Key_Return);
}
