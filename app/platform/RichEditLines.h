#pragma once

#include <QString>
#include <QTextCursor>

class QTextEdit;

namespace trikolan::platform {

// The text area's line list as the user sees it: one entry per display line, so a
// paragraph wrapped at the area's width counts as several lines. Every line added ends
// with a line break, and the empty line after the last break is not counted.
class RichEditLines {
public:
    explicit RichEditLines(QTextEdit& edit);

    int Count() const;
    QString Strings(int index) const;

    void Clear();
    void Add(const QString& line);

    // Between the two, adds form one edit of the document: one relayout, one repaint.
    void BeginUpdate();
    void EndUpdate();

private:
    void EnsureLayout() const;

    QTextEdit& m_edit;
    QTextCursor m_updateCursor;
};

} // namespace trikolan::platform
