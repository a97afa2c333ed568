/*
 * Gives a line edit an accessible interface whose edits run through the field's own insert(), as
 * typing does. Reading calls go straight to the field, while the changing ones meet in
 * replaceText, which selects a range and puts the new text in its place. Offsets from outside are
 * clamped to the text before the field sees them, except in characterRect, which answers an offset
 * out of range with an empty rectangle.
 */
#include "accessibility/BoundField.h"

#include <QAccessibleWidget>
#include <QLineEdit>

#include "accessibility/OwnInterface.h"

namespace trikolan::accessibility {

namespace {

class BoundFieldInterface : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit BoundFieldInterface(QLineEdit& field)
        : QAccessibleWidget(&field, QAccessible::EditableText) {}

    // The casts matter because each base lies at its own address within the object: a void pointer
    // made from plain this would point to the wrong part.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Field().isReadOnly();
        state.editable = !Field().isReadOnly();
        state.passwordEdit = Field().echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // The value is given out only in normal echo mode; a field that masks its input answers with
    // an empty string.
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value && Field().echoMode() == QLineEdit::Normal)
            return Field().text();
        return type == QAccessible::Value ? QString() : QAccessibleWidget::text(type);
    }

    void setText(QAccessible::Text type, const QString& text) override {
        // Setting the value means replacing the range from 0 to the end, so it meets the same
        // read-only test and validator as any smaller edit.
        if (type == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(type, text);
    }

    // A line edit has at most one selection, number 0. Any other number, or no selection, gives
    // the empty range 0 to 0.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        const bool selected = selectionIndex == 0 && Field().hasSelectedText();
        *startOffset = selected ? Field().selectionStart() : 0;
        *endOffset = selected ? Field().selectionEnd() : 0;
    }

    int selectionCount() const override { return Field().hasSelectedText() ? 1 : 0; }

    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            Field().deselect();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0)
            Select(startOffset, endOffset);
    }

    int cursorPosition() const override { return Field().cursorPosition(); }

    void setCursorPosition(int position) override { Field().setCursorPosition(Clamped(position)); }

    QString text(int startOffset, int endOffset) const override {
        const int start = Clamped(startOffset);
        // Reads the displayed text, so masked input comes out as its mask characters. On "28" a
        // request for 0 to 10 is clamped to 0 to 2 and gives both characters.
        return Field().displayText().mid(start, Clamped(endOffset) - start);
    }

    int characterCount() const override { return static_cast<int>(Field().text().size()); }

    // From the caret's place on the screen: the field tells no other.
    QRect characterRect(int offset) const override {
        const QString shown = Field().displayText();
        if (offset < 0 || offset >= shown.size())
            return {};
        const int caret = Field().cursorPosition();
        const QRect caretRect = Field().inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics = Field().fontMetrics();
        // Measures from the caret to the character. With the caret at 3, offset 5 adds the width
        // of characters 3 and 4, and offset 1 subtracts the width of characters 1 and 2.
        const int x =
            caretRect.x() + (offset >= caret ? metrics.horizontalAdvance(shown.mid(caret, offset - caret))
                                             : -metrics.horizontalAdvance(shown.mid(offset, caret - offset)));
        const QRect rect(x, caretRect.y(), metrics.horizontalAdvance(shown.mid(offset, 1)),
                         caretRect.height());
        return {Field().mapToGlobal(rect.topLeft()), rect.size()};
    }

    int offsetAtPoint(const QPoint& point) const override {
        return Field().cursorPositionAt(Field().mapFromGlobal(point));
    }

    void scrollToSubstring(int startIndex, int /*endIndex*/) override { setCursorPosition(startIndex); }

    // One font, no formats: no attributes that change within the text.
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }

    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }

    // In place of a selection, as the user's typing and pasting go in.
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        // insert() would change even a read-only field, so the test has to be made here.
        if (Field().isReadOnly())
            return;
        // insert() replaces the selection, which makes removal and insertion one edit. Equal
        // offsets select nothing and merely place the caret, as insertText needs; an empty text
        // just deletes, as deleteText needs.
        Select(startOffset, endOffset);
        Field().insert(text);
    }

private:
    QLineEdit& Field() const { return *static_cast<QLineEdit*>(widget()); }

    // The upper bound is the count itself, the place after the last character, where text can
    // still be added.
    int Clamped(int offset) const { return qBound(0, offset, characterCount()); }

    void Select(int startOffset, int endOffset) {
        const int start = Clamped(startOffset);
        // The field takes a start and a length, not an end: offsets 2 and 5 become start 2, length
        // 3.
        Field().setSelection(start, Clamped(endOffset) - start);
    }
};

// The cast holds because OfferEditsAsTheUsers, which registers this maker, accepts nothing but a
// QLineEdit.
QAccessibleInterface* MakeInterface(QObject& field) {
    return new BoundFieldInterface(static_cast<QLineEdit&>(field));
}

} // namespace

void OfferEditsAsTheUsers(QLineEdit& field) {
    GiveOwnInterface(field, MakeInterface);
}

} // namespace trikolan::accessibility
