#include "widgets/OneStepUndo.h"

#include <QAccessible>
#include <QLineEdit>
#include <QSignalBlocker>

namespace trikolan::widgets {

namespace {

// The history is rebuilt without telling anyone: no signals, nothing for a screen reader.
class Unannounced {
public:
    explicit Unannounced(QLineEdit& field)
        : m_signals(field)
        , m_previous(QAccessible::installUpdateHandler(&Ignore)) {}
    ~Unannounced() { QAccessible::installUpdateHandler(m_previous); }
    Unannounced(const Unannounced&) = delete;
    Unannounced& operator=(const Unannounced&) = delete;

private:
    static void Ignore(QAccessibleEvent* /*event*/) {}

    QSignalBlocker m_signals;
    QAccessible::UpdateHandler m_previous;
};

struct Caret {
    int position;
    int selectionStart;
    int selectionLength;
};

Caret CaretOf(const QLineEdit& field) {
    return {field.cursorPosition(), field.selectionStart(), field.selectionLength()};
}

void Restore(QLineEdit& field, const Caret& caret) {
    if (caret.selectionLength == 0)
        field.setCursorPosition(caret.position);
    else if (caret.position == caret.selectionStart) // the anchor at the end
        field.setSelection(caret.selectionStart + caret.selectionLength, -caret.selectionLength);
    else
        field.setSelection(caret.selectionStart, caret.selectionLength);
}

// What turns one text into the other: the part between their common start and end.
struct Change {
    int start;
    int removed;
    QString inserted;
};

Change ChangeBetween(const QString& before, const QString& after) {
    const qsizetype shorter = qMin(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before[start] == after[start])
        ++start;
    qsizetype end = 0;
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    return {static_cast<int>(start), static_cast<int>(before.size() - start - end),
            after.mid(start, after.size() - start - end)};
}

// Undoes the last step to learn the text before it, forgets the history with setText, and
// makes that step again as the only one.
void KeepLastStep(QLineEdit& field) {
    if (!field.isUndoAvailable())
        return;
    const Unannounced quietly(field);
    const QString after = field.text();
    const Caret caret = CaretOf(field);
    field.undo();
    const QString before = field.text();
    const Change change = ChangeBetween(before, after);
    field.setText(before);
    field.setSelection(change.start, change.removed);
    field.insert(change.inserted);
    Restore(field, caret);
}

} // namespace

void InsertAsAStep(QLineEdit& field, const QString& text) {
    // Moving the caret ends the step under way, as typing it.
    if (!field.text().isEmpty()) {
        const Caret caret = CaretOf(field);
        field.setCursorPosition(caret.position == 0 ? 1 : 0);
        Restore(field, caret);
    }
    field.insert(text);
}

void KeepOneUndoStep(QLineEdit& field) {
    // Once the field has finished with the edit.
    QObject::connect(
        &field, &QLineEdit::textEdited, &field, [&field] { KeepLastStep(field); }, Qt::QueuedConnection);
}

} // namespace trikolan::widgets
