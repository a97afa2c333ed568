#pragma once

#include <QTextEdit>

#include "widgets/RichEditLines.h"

namespace trikolan::widgets {

// A read-only text area for plain lines: wraps at its width, scrolls vertically when
// needed, can be selected and copied with mouse and keys, takes part in the tab order
// and shows its selection only while it has the focus.
class RichEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit RichEdit(QWidget* parent);

    RichEditLines& Lines() { return m_lines; }
    const RichEditLines& Lines() const { return m_lines; }

    void SetSelStart(int position);
    void SetSelLength(int length);
    // Scrolls the text so that the caret is visible.
    void ScrollCaret();

private:
    RichEditLines m_lines;
};

} // namespace trikolan::widgets
