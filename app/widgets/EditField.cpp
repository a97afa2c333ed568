#include "widgets/EditField.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <limits>

#include "widgets/FieldTextBound.h"
#include "widgets/FocusFlow.h"
#include "widgets/OneStepUndo.h"

namespace trikolan::widgets {

namespace {

bool LeavesForAnotherControl(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason ||
           reason == Qt::OtherFocusReason;
}

// The characters a key types; editing keys, shortcuts and navigation type none.
QString TypedText(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Delete || (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return {};
    return event.text();
}

} // namespace

EditField::EditField(const QString& text, QWidget* parent)
    : QLineEdit(text, parent) {
    setMaxLength(std::numeric_limits<int>::max());
    BoundUserText(*this, [this] {
        if (OnTextRefused)
            OnTextRefused(this);
    });
    KeepOneUndoStep(*this);
    // A dropped text would go in where the pointer is, past the key filter and with no
    // range check, since the field never had the focus.
    setAcceptDrops(false);
}

QString EditField::Filtered(const QString& typed) {
    QString passed;
    for (const QChar character : typed) {
        QChar key = character;
        OnKeyPress(this, key);
        if (!key.isNull())
            passed += key;
    }
    return passed;
}

// A key may type several characters at once; those that pass go in as if typed alone.
void EditField::keyPressEvent(QKeyEvent* event) {
    const QString typed = TypedText(*event);
    if (!OnKeyPress || typed.isEmpty())
        return QLineEdit::keyPressEvent(event);
    const QString passed = Filtered(typed);
    if (passed == typed)
        return QLineEdit::keyPressEvent(event);
    event->accept();
    if (!passed.isEmpty())
        insert(passed);
}

// Text composed by an input method arrives without key presses; it passes the same filter.
void EditField::inputMethodEvent(QInputMethodEvent* event) {
    if (!OnKeyPress || event->commitString().isEmpty())
        return QLineEdit::inputMethodEvent(event);
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(Filtered(event->commitString()), event->replacementStart(),
                             event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void EditField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = FocusFlow::Instance().EntryReason(*this, event->reason());
    const bool windowCameBack = IsWindowActivation(reason) && IsWindowActivation(m_lastFocusOut);
    if (reason != Qt::MouseFocusReason && !windowCameBack)
        selectAll();
}

void EditField::focusOutEvent(QFocusEvent* event) {
    m_lastFocusOut = event->reason();
    QLineEdit::focusOutEvent(event);
    FocusFlow& flow = FocusFlow::Instance();
    if (OnExit && flow.ChecksExit() && LeavesForAnotherControl(event->reason())) {
        flow.EntryHeldUp(QApplication::focusWidget(), event->reason());
        OnExit(this);
    }
}

void EditField::ReturnFocus() {
    FocusFlow::Instance().ReturnFocus(*this);
}

} // namespace trikolan::widgets
