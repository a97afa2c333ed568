#include "platform/RichEditLines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace trikolan::platform {

RichEditLines::RichEditLines(QTextEdit& edit)
    : m_edit(edit) {}

void RichEditLines::EnsureLayout() const {
    // Qt lays documents out lazily; asking for the size finishes the layout at the
    // width the area currently gives its text.
    m_edit.document()->documentLayout()->documentSize();
}

namespace {

// The last block is what follows the final line break; it counts only when it holds text.
bool Counts(const QTextBlock& block) {
    return block.next().isValid() || block.length() > 1;
}

} // namespace

int RichEditLines::Count() const {
    EnsureLayout();
    int count = 0;
    for (QTextBlock block = m_edit.document()->begin(); block.isValid(); block = block.next())
        if (Counts(block))
            count += block.layout()->lineCount();
    return count;
}

QString RichEditLines::Strings(int index) const {
    EnsureLayout();
    for (QTextBlock block = m_edit.document()->begin(); block.isValid() && Counts(block);
         block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (index < layout->lineCount()) {
            const QTextLine line = layout->lineAt(index);
            // Only the line's characters: block.text() would copy the whole paragraph.
            QTextCursor cursor(block);
            cursor.setPosition(block.position() + line.textStart());
            cursor.setPosition(block.position() + line.textStart() + line.textLength(),
                               QTextCursor::KeepAnchor);
            return cursor.selectedText();
        }
        index -= layout->lineCount();
    }
    return {};
}

void RichEditLines::Clear() {
    m_edit.clear();
}

void RichEditLines::Add(const QString& line) {
    const bool batched = !m_updateCursor.isNull();
    QTextCursor cursor = batched ? m_updateCursor : QTextCursor(m_edit.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(line, QTextCharFormat());
    cursor.insertBlock();
}

void RichEditLines::BeginUpdate() {
    m_updateCursor = QTextCursor(m_edit.document());
    m_updateCursor.beginEditBlock();
}

void RichEditLines::EndUpdate() {
    m_updateCursor.endEditBlock();
    m_updateCursor = QTextCursor();
}

} // namespace trikolan::platform
