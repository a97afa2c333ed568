/*
 * Presents a text area to screen readers as text that can be read, selected and scrolled but not
 * edited. Offsets from outside are turned by Range into a clamped text cursor, which serves the
 * selection, the caret, the text and the screen positions alike. The calls for the text before, at
 * and after an offset share Boundaries and TextAround. Positions on the screen need care with
 * coordinates: cursor rectangles are relative to the viewport, the layout's hit test to the whole
 * document.
 */
#include "accessibility/ReadOnlyArea.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>

#include "accessibility/OwnInterface.h"

namespace trikolan::accessibility {

namespace {

// The text interface without the editable one: the bridge then offers no edit at all.
class ReadOnlyAreaInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadOnlyAreaInterface(QTextEdit& area)
        : QAccessibleWidget(&area, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The editable interface is not answered here, so the question goes on to the base class.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = true;
        state.multiLine = true;
        return state;
    }

    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Value ? Area().toPlainText() : QAccessibleWidget::text(type);
    }

    void setText(QAccessible::Text type, const QString& text) override {
        // A new value is dropped without a word, which keeps the contents as they are; other kinds
        // of text go to the base class.
        if (type != QAccessible::Value)
            QAccessibleWidget::setText(type, text);
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        const QTextCursor cursor = Area().textCursor();
        const bool selected = selectionIndex == 0 && cursor.hasSelection();
        *startOffset = selected ? cursor.selectionStart() : 0;
        *endOffset = selected ? cursor.selectionEnd() : 0;
    }

    int selectionCount() const override { return Area().textCursor().hasSelection() ? 1 : 0; }

    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override {
        // Setting the caret where it already stands makes an empty range, which drops the
        // selection without moving the caret.
        if (selectionIndex == 0)
            setCursorPosition(cursorPosition());
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0)
            Area().setTextCursor(Range(startOffset, endOffset));
    }

    int cursorPosition() const override { return Area().textCursor().position(); }

    void setCursorPosition(int position) override { Area().setTextCursor(Range(position, position)); }

    QString text(int startOffset, int endOffset) const override {
        // selectedText() marks the breaks between paragraphs with a separator character. One
        // newline for each keeps the length, so offsets into the result still match the document.
        return Range(startOffset, endOffset).selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        // Steps one position back from the start of the unit at the offset and takes the unit
        // found there. By characters, offset 4 has the bounds 4 and 5, so position 3 yields the
        // character from 3 to 4.
        return TextAround(Boundaries(offset, boundary).first - 1, boundary, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        // The end of one unit is where the search for the next begins: by characters, offset 4
        // ends at 5 and yields the character from 5 to 6.
        return TextAround(Boundaries(offset, boundary).second, boundary, startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return TextAround(offset, boundary, startOffset, endOffset);
    }

    int characterCount() const override {
        // Works on a copy of the cursor, so the visible caret stays put. A break between
        // paragraphs counts as one: the lines "ab" and "cd" make 5.
        QTextCursor cursor = Area().textCursor();
        cursor.movePosition(QTextCursor::End);
        return cursor.position();
    }

    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount())
            return {};
        // The width is the distance between the caret positions before and after the character.
        // Where that gives no positive width on one line, the font's own measure steps in.
        const QRect start = Area().cursorRect(Range(offset, offset));
        const QRect next = Area().cursorRect(Range(offset + 1, offset + 1));
        // The last character of a display line: the next one starts the line below.
        const int width = next.top() == start.top() && next.left() > start.left()
                              ? next.left() - start.left()
                              : Area().fontMetrics().horizontalAdvance(text(offset, offset + 1));
        return {Area().viewport()->mapToGlobal(start.topLeft()), QSize(width, start.height())};
    }

    int offsetAtPoint(const QPoint& point) const override {
        // The layout knows nothing of scrolling, so the scroll values are added: a point 20 below
        // the viewport's top, scrolled by 100, lies at 120 in the document. An exact hit test
        // gives -1 where there is no text.
        const QPoint scrolled(Area().horizontalScrollBar()->value(), Area().verticalScrollBar()->value());
        const QPoint inDocument = Area().viewport()->mapFromGlobal(point) + scrolled;
        return Area().document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
    }

    // Scrolls as little as brings the start of the range into view, and its end as far as
    // the view allows, without moving the caret.
    void scrollToSubstring(int startIndex, int endIndex) override {
        const int height = Area().viewport()->height();
        QScrollBar& bar = *Area().verticalScrollBar();
        // The end is brought in first and the start second, so the start wins when the range is
        // taller than the view. With a height of 300 and an end at 320, the bar moves by 21 and
        // the end comes to 299, the last visible row.
        const QRect end = Area().cursorRect(Range(endIndex, endIndex));
        if (end.bottom() >= height)
            bar.setValue(bar.value() + end.bottom() - height + 1);
        // Must be asked for after the first scroll, which has moved the text within the viewport.
        const QRect start = Area().cursorRect(Range(startIndex, startIndex));
        if (start.top() < 0)
            bar.setValue(bar.value() + start.top());
    }

    // Plain lines in one font: no attributes that change within the text.
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QTextEdit& Area() const { return *static_cast<QTextEdit*>(widget()); }

    // The first call sets anchor and caret together, the second moves just the caret, so the
    // anchor stays at the start offset. The cursor is a separate one: the area's selection changes
    // only when a caller hands it to setTextCursor.
    QTextCursor Range(int startOffset, int endOffset) const {
        QTextCursor cursor(Area().document());
        const int last = characterCount();
        cursor.setPosition(qBound(0, startOffset, last));
        cursor.setPosition(qBound(0, endOffset, last), QTextCursor::KeepAnchor);
        return cursor;
    }

    QPair<int, int> Boundaries(int offset, QAccessible::TextBoundaryType boundary) const {
        return QAccessible::qAccessibleTextBoundaryHelper(Range(offset, offset), boundary);
    }

    // Reports the bounds and the text from the same pair, so the two cannot disagree. An offset
    // such as -1 is clamped by Range on the way.
    QString TextAround(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const {
        const QPair<int, int> found = Boundaries(offset, boundary);
        *startOffset = found.first;
        *endOffset = found.second;
        return text(found.first, found.second);
    }
};

// The cast holds because OfferReadOnly, which registers this maker, takes nothing but a QTextEdit.
QAccessibleInterface* MakeInterface(QObject& area) {
    return new ReadOnlyAreaInterface(static_cast<QTextEdit&>(area));
}

} // namespace

void OfferReadOnly(QTextEdit& area) {
    GiveOwnInterface(area, MakeInterface);
}

} // namespace trikolan::accessibility
