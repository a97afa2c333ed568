/*
 * Measures and paints a label's text through a text layout of its own, so that the size reported
 * and the lines drawn come from the same line breaking. Size hints, height for width and painting
 * all go through LayOut, which breaks lines afresh only for a new width or after the text or font
 * has changed.
 */
#include "boxes/MessageLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace trikolan::boxes {

namespace {

QTextOption Wrapping() {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    return option;
}

// Breaks the layout's text into lines of the width; returns the height they take.
int LayOutLines(QTextLayout& layout, const QFont& font, int width) {
    layout.setFont(font);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition({0, height});
        height += line.height();
    }
    layout.endLayout();
    return static_cast<int>(std::ceil(height));
}

} // namespace

// The wrap width must be at least 1, here and in SetWrapWidth: WidthOf clamps to the range from 1
// to it.
MessageLabel::MessageLabel(const QString& text, int wrapWidth, QWidget* parent)
    : QLabel(parent)
    , m_wrapWidth(wrapWidth) {
    // Screen readers are told the label's text as read in its format.
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_layout.setTextOption(Wrapping());
    m_layout.setCacheEnabled(true);
    ShowText(text);
}

void MessageLabel::SetWrapWidth(int wrapWidth) {
    if (wrapWidth == m_wrapWidth)
        return;
    m_wrapWidth = wrapWidth;
    updateGeometry();
}

void MessageLabel::ShowText(const QString& text) {
    if (text == this->text())
        return;
    setText(text);
    m_layout.setText(text);
    // No width equals -1, so the next LayOut breaks the new text into lines.
    m_laidOutWidth = -1;
    updateGeometry();
}

int MessageLabel::WidthOf(const QString& text) const {
    const int unwrapped = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text)));
    return std::clamp(unwrapped, 1, m_wrapWidth);
}

// Uses a layout of its own, so a caller can try many texts without disturbing the lines kept for
// painting.
int MessageLabel::HeightOf(const QString& text, int width) const {
    QTextLayout layout(text);
    layout.setTextOption(Wrapping());
    return LayOutLines(layout, font(), width);
}

int MessageLabel::LayOut(int width) const {
    if (width != m_laidOutWidth) {
        m_laidOutHeight = LayOutLines(m_layout, font(), width);
        m_laidOutWidth = width;
    }
    return m_laidOutHeight;
}

QSize MessageLabel::sizeHint() const {
    const int width = WidthOf(text());
    return {width, LayOut(width)};
}

QSize MessageLabel::minimumSizeHint() const {
    return sizeHint();
}

bool MessageLabel::hasHeightForWidth() const {
    return true;
}

int MessageLabel::heightForWidth(int width) const {
    return LayOut(width);
}

void MessageLabel::changeEvent(QEvent* event) {
    // Line breaks depend on the font; forgotten before QLabel reacts, so that a size asked for
    // meanwhile is not the old font's.
    if (event->type() == QEvent::FontChange)
        m_laidOutWidth = -1;
    QLabel::changeEvent(event);
}

void MessageLabel::paintEvent(QPaintEvent* /*event*/) {
    // The last measurement may have been for another width than the label's own.
    LayOut(width());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // Centred vertically: text 30 high in a label 50 high starts at 10.
    m_layout.draw(&painter, {0, (height() - m_laidOutHeight) / 2.0});
}

} // namespace trikolan::boxes
