#pragma once

#include <QLineEdit>

#include <functional>

namespace trikolan::platform {

// A one-line field with the two events the measure checks hang on:
// OnKeyPress sees every typed character first and drops it by setting it to the null
// character; OnExit runs when the focus moves from the field to another control of the
// window, not when the window merely loses activation. The whole text is selected on
// every entry that is not made with the mouse. It takes no drops, a bounded text from the
// user, and keeps one step for undo.
class EditField : public QLineEdit {
    Q_OBJECT

public:
    EditField(const QString& text, QWidget* parent);

    std::function<void(QObject* sender, QChar& key)> OnKeyPress;
    std::function<void(QObject* sender)> OnExit;

    // Takes the focus back once the focus change under way has completed; the control
    // that loses it then runs no exit check of its own.
    void ReturnFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // What of the typed characters OnKeyPress lets through.
    QString Filtered(const QString& typed);
    // How the focus came here: as it began to move here, when a box held the move up.
    Qt::FocusReason EntryReason(const QFocusEvent& event) const;

    Qt::FocusReason m_lastFocusOut = Qt::NoFocusReason;
};

} // namespace trikolan::platform
