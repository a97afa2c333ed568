/*
 * Maps display lines to the document's laid-out text blocks: Count sums the lines of the blocks
 * that count, and Strings walks the same blocks to find the one an index falls in. Both finish the
 * layout first, since the wrapping depends on the area's current width. Added lines collect in
 * m_pending until EndUpdate inserts them at the document's end; outside an update, Add calls it at
 * once.
 */
#include "widgets/RichEditLines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace trikolan::widgets {

namespace {

// The last block is what follows the final line break; it counts only when it holds text.
bool Counts(const QTextBlock& block) {
    // A block's length includes its separator, so an empty last block has length 1.
    return block.next().isValid() || block.length() > 1;
}

} // namespace

RichEditLines::RichEditLines(QTextEdit& edit)
    : m_edit(edit) {
    QObject::connect(edit.document(), &QTextDocument::contentsChanged, &edit, [this] { m_cachedBlock = -1; });
}

void RichEditLines::EnsureLayout() const {
    // Qt lays documents out lazily; asking for the size finishes the layout at the
    // width the area currently gives its text.
    m_edit.document()->documentLayout()->documentSize();
}

const QString& RichEditLines::TextOf(const QTextBlock& block) const {
    if (m_cachedBlock != block.blockNumber()) {
        m_cachedText = block.text();
        m_cachedBlock = block.blockNumber();
    }
    return m_cachedText;
}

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
            return TextOf(block).mid(line.textStart(), line.textLength());
        }
        // Makes the index relative to the next block: with blocks of 3 and 2 lines, index 4
        // becomes 1 in the second.
        index -= layout->lineCount();
    }
    // An index of Count() or more ends here, with an empty string.
    return {};
}

QStringList RichEditLines::ToStringList() const {
    const int count = Count();
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << Strings(i);
    return lines;
}

void RichEditLines::Clear() {
    m_edit.clear();
}

void RichEditLines::Add(const QString& line) {
    m_pending += line;
    m_pending += QChar::ParagraphSeparator;
    if (!m_updating)
        EndUpdate();
}

void RichEditLines::BeginUpdate() {
    m_updating = true;
}

void RichEditLines::EndUpdate() {
    m_updating = false;
    if (m_pending.isEmpty())
        return;
    QTextCursor cursor(m_edit.document());
    cursor.movePosition(QTextCursor::End);
    // Each paragraph separator in the text starts a new block, so one insertion makes all the
    // pending paragraphs.
    cursor.insertText(m_pending, QTextCharFormat());
    m_pending.clear();
}

} // namespace trikolan::widgets
