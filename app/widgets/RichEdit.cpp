#include "widgets/RichEdit.h"

#include <QPalette>

#include "accessibility/ReadOnlyArea.h"

namespace trikolan::widgets {

RichEdit::RichEdit(QWidget* parent)
    : QTextEdit(parent)
    , m_lines(*this) {
    accessibility::OfferReadOnly(*this);
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Breaking at word boundaries first makes Qt rescan an unbreakable word for every
    // line it wraps into: seconds for a pasted text of 100,000 digits. Ordinary lines
    // never reach the edge, so breaking anywhere changes nothing for them.
    setWordWrapMode(QTextOption::WrapAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabChangesFocus(true);
    setFocusPolicy(Qt::StrongFocus);

    // The text control paints the selection of an unfocused area in the inactive colours.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Active, QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::Text));
    setPalette(colours);
}

void RichEdit::SetSelStart(int position) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(position);
    setTextCursor(cursor);
}

void RichEdit::SetSelLength(int length) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(cursor.anchor());
    cursor.setPosition(cursor.anchor() + length, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void RichEdit::ScrollCaret() {
    ensureCursorVisible();
}

} // namespace trikolan::widgets
