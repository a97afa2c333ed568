#pragma once

#include <QApplication>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>

#include <functional>

// Answers the print dialog as a user would, once it is open: whatever `choose` does with
// it, then Enter to print, or Escape when `cancel` is set.
class DialogAnswerer : public QObject {
public:
    std::function<void(QPrintDialog&)> choose;
    bool cancel = false;
    int answered = 0;

    DialogAnswerer() {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || m_choosing)
                return;
            m_choosing = true;
            if (choose)
                choose(*dialog);
            m_choosing = false;
            ++answered;
            if (dialog->isVisible()) // unless what was chosen closed it
                QTest::keyClick(dialog, cancel ? Qt::Key_Escape : Qt::Key_Return);
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
    bool m_choosing = false; // while `choose` runs a window of the dialog's own
};
