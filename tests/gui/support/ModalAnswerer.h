#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPrintDialog>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers modal windows as a user would: waits until the active modal window is shown and
// has settled in its place, notes what a message box shows, lets the test act on the
// window, and presses a key on it: Enter on a message box, `dialogKey` on the print dialog.
class ModalAnswerer : public QObject {
    Q_OBJECT

public:
    struct Seen {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
        bool okIsDefaultAndEscape;
        bool centredOnScreen;
        // Only noted with `tryTheMainWindow`: a click on "Ende" left the main window open.
        bool mainWindowBlocked;
    };

    ModalAnswerer();

    QList<Seen> boxes;
    int dialogsAnswered = 0;
    Qt::Key dialogKey = Qt::Key_Return;
    // While a message box is open, click "Ende" through the window system, as the mouse
    // would; a box that does not block the main window lets the click close it.
    bool tryTheMainWindow = false;
    // Run while a message box, or the print dialog, is open, before it is answered; what
    // they open themselves is theirs to answer.
    std::function<void(QMessageBox& box)> whileBoxOpen;
    std::function<void(QPrintDialog& dialog)> whilePrintDialogOpen;

private:
    void Poll();
    bool Settled(QWidget& modal);
    Seen Note(QMessageBox& box) const;

    QTimer m_timer;
    QPointer<QWidget> m_current;
    QRect m_lastGeometry;
    QElapsedTimer m_shown;
    int m_pollsSeen = 0;
    bool m_acting = false;
};
