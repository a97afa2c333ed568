/*
 * Turns Return and the keypad's Enter into a click of the button; other keys keep QPushButton's
 * own handling.
 */
#include "widgets/PushButton.h"

#include <QKeyEvent>

namespace trikolan::widgets {

PushButton::PushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
    setAutoDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return event->accept();
    }
    QPushButton::keyPressEvent(event);
}

} // namespace trikolan::widgets
