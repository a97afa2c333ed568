#pragma once

#include <QString>
#include <QStringList>

class QTextBlock;
class QTextEdit;

namespace trikolan::widgets {

// The text area's line list as the user sees it: one entry per display line, so a
// paragraph wrapped at the area's width counts as several lines. Every line added ends
// with a line break, and the empty line after the last break is not counted.
class RichEditLines {
public:
    explicit RichEditLines(QTextEdit& edit);

    int Count() const;
    QString Strings(int index) const;
    // Every line in order, as Strings gives them.
    QStringList ToStringList() const;

    void Clear();
    void Add(const QString& line);

    // Lines added between the two go into the document in one edit, at EndUpdate: one
    // relayout and one repaint instead of one for each line.
    void BeginUpdate();
    void EndUpdate();

private:
    void EnsureLayout() const;
    const QString& TextOf(const QTextBlock& block) const;

    QTextEdit& m_edit;
    bool m_updating = false;
    QString m_pending;

    // Reading a wrapped paragraph line by line asks for its text once per line; the last
    // paragraph read is kept until the document changes.
    mutable int m_cachedBlock = -1;
    mutable QString m_cachedText;
};

} // namespace trikolan::widgets
