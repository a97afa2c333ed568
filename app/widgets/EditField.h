#pragma once

#include <QLineEdit>

#include <functional>

// widgets/: controls of the window that behave otherwise than Qt's own: measure fields
// with key and exit events and a bound on their text, buttons that Enter presses, the
// read-only text area and its list of display lines, and the label that shows a box's text
// in full.
namespace trikolan::widgets {

// A one-line field with the events the measure checks hang on:
// OnKeyPress sees every typed character first and drops it by setting it to the null
// character; OnExit runs when the focus moves from the field to another control of the
// window, not when the window merely loses activation; OnTextRefused runs when the field
// has refused a paste or an edit of the user's that would make its text longer than
// LongestFieldText. All run inside Qt's event handling, so they must not throw. The whole
// text is selected on every entry that is not made with the mouse. It takes no drops, and
// keeps one step for undo.
class EditField : public QLineEdit {
    Q_OBJECT

public:
    EditField(const QString& text, QWidget* parent);

    std::function<void(QObject* sender, QChar& key)> OnKeyPress;
    std::function<void(QObject* sender)> OnExit;
    std::function<void(QObject* sender)> OnTextRefused;

    // Takes the focus back once the focus change under way has completed; the control
    // that loses it then runs no exit check of its own (see FocusFlow).
    void ReturnFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // What of the typed characters OnKeyPress lets through.
    QString Filtered(const QString& typed);
    Qt::FocusReason m_lastFocusOut = Qt::NoFocusReason;
};

} // namespace trikolan::widgets
