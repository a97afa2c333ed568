#pragma once

#include <QLabel>
#include <QTextLayout>

namespace trikolan::boxes {

// A box's text as plain text, no wider than a given width: wrapped at blanks and, in a
// run without any, anywhere, so that every character is seen. QLabel wraps at word
// boundaries only and lets a long run run out of sight.
class MessageLabel : public QLabel {
public:
    MessageLabel(const QString& text, int wrapWidth, QWidget* parent);

    // Wraps the text at another width from now on.
    void SetWrapWidth(int wrapWidth);

    // Shows another text in the same way.
    void ShowText(const QString& text);

    // The width another text would take, and its height at a width.
    int WidthOf(const QString& text) const;
    int HeightOf(const QString& text, int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out in lines of the width; returns the height they take.
    int LayOut(int width) const;

    int m_wrapWidth;
    mutable QTextLayout m_layout;
    mutable int m_laidOutWidth = -1;
    mutable int m_laidOutHeight = 0;
};

} // namespace trikolan::boxes
