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
    if (!box || !box->isVisible())
        return;
    if (box != m_current) {
        m_current = box;
        m_firstSeen.start();
    }
    // A window manager maps and places the box a moment after it shows; a box that never
    // settles is answered all the same, after two seconds, and its place noted then.
    // Its frame is left out: Qt reports it as 1 x 1 now and then under openbox.
    const bool exposed = box->windowHandle() && box->windowHandle()->isExposed();
    const QRect settling = std::exchange(m_lastGeometry, box->geometry());
    const bool settled = exposed && settling == m_lastGeometry;
    if (m_firstSeen.elapsed() < 60 || (!settled && m_firstSeen.elapsed() < 2000))
        return;
    Seen seen;
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* button : box->buttons())
        seen.buttons << button->text().remove('&');
    seen.okIsDefaultAndEscape = box->defaultButton() == box->button(QMessageBox::Ok) &&
                                box->escapeButton() == box->button(QMessageBox::Ok);
    const QPoint offset = box->geometry().center() - box->screen()->geometry().center();
    seen.centredOnScreen = offset.manhattanLength() <= 40;
    if (!seen.centredOnScreen)
        qWarning() << "box at" << box->geometry() << "on a screen of" << box->screen()->geometry();
    seen.mainWindowBlocked = Form1 && QApplication::activeModalWidget() != Form1 && box->isModal();
    if (whileOpen)
        whileOpen();
    boxes << seen;
    QTest::keyClick(box, Qt::Key_Return);
}
