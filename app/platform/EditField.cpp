/*
 * Lets a handler veto typed characters and checks a field when the user moves on. A key press
 * reaches OnKeyPress before QLineEdit, a focus loss reaches OnExit after it, and RunHandler turns
 * their errors into boxes. ReturnFocus queues the way back and uses a flag shared by all fields.
 */
#include "platform/EditField.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include <limits>
#include <optional>

#include "platform/MessageBoxes.h"

namespace trikolan::platform {

namespace {

// Set only around the setFocus in ReturnFocus, whose focus-out reaches the losing field at once;
// without it that field's OnExit would run.
bool s_focusReturning = false;

bool LeavesForAnotherControl(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason ||
           reason == Qt::OtherFocusReason;
}

bool IsWindowActivation(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// The character a key types; editing keys, shortcuts and navigation type none.
std::optional<QChar> TypedCharacter(const QKeyEvent& event) {
    // Delete arrives with the one character U+007F, so the size alone would let it through.
    if (event.text().size() != 1 || event.key() == Qt::Key_Delete)
        return std::nullopt;
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return std::nullopt;
    return event.text().front();
}

} // namespace

EditField::EditField(const QString& text, QWidget* parent)
    : QLineEdit(text, parent) {
    setMaxLength(std::numeric_limits<int>::max());
}

void EditField::keyPressEvent(QKeyEvent* event) {
    if (const auto typed = TypedCharacter(*event); typed && OnKeyPress) {
        // The handler gets a copy: only setting it to null has an effect, since otherwise the
        // event goes on unaltered.
        QChar key = *typed;
        RunHandler([&] { OnKeyPress(this, key); });
        if (key.isNull())
            return event->accept();
    }
    QLineEdit::keyPressEvent(event);
}

void EditField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Switching windows and back keeps the selection; leaving by Tab and returning by window
    // activation selects everything.
    const bool windowCameBack = IsWindowActivation(event->reason()) && IsWindowActivation(m_lastFocusOut);
    if (event->reason() != Qt::MouseFocusReason && !windowCameBack)
        selectAll();
}

void EditField::focusOutEvent(QFocusEvent* event) {
    m_lastFocusOut = event->reason();
    QLineEdit::focusOutEvent(event);
    if (OnExit && !s_focusReturning && LeavesForAnotherControl(event->reason()))
        RunHandler([&] { OnExit(this); });
}

void EditField::ReturnFocus() {
    QTimer::singleShot(0, this, [this] {
        s_focusReturning = true;
        setFocus(Qt::OtherFocusReason);
        s_focusReturning = false;
    });
}

} // namespace trikolan::platform
