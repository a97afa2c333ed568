#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

// Answers message boxes as a user would: waits for the active modal box, notes what it
// shows, and presses Enter on it.
class BoxAnswerer : public QObject {
    Q_OBJECT

public:
    struct Seen {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QStringList buttons;
        bool okIsDefaultAndEscape;
        bool centredOnScreen;
        bool mainWindowBlocked;
    };

    BoxAnswerer();

    QList<Seen> boxes;
    // Runs while a box is open, before it is answered.
    std::function<void()> whileOpen;

private:
    void Poll();

    QTimer m_timer;
    QPointer<QMessageBox> m_current;
    QElapsedTimer m_firstSeen;
    QRect m_lastGeometry;
};
