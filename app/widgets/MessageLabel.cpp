/*
 * Shows plain text wrapped to a width, breaking inside a word that is too long for a line. One
 * QTextLayout serves both the size hints and the painting, so the height asked for is the height
 * drawn. It takes its text once, in the constructor; QLabel keeps its own copy for screen readers.
 * LayOut does its work again only for another width or after a font change.
 */
#include "widgets/MessageLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace trikolan::widgets {

MessageLabel::MessageLabel(const QString& text, int wrapWidth, QWidget* parent)
    : QLabel(parent)
    , m_wrapWidth(wrapWidth) {
    // Screen readers are told the label's text as read in its format.
    setTextFormat(Qt::PlainText);
    setText(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    m_layout.setText(text);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
}

int MessageLabel::LayOut(int width) const {
    if (width == m_laidOutWidth)
        return m_laidOutHeight;
    m_layout.setFont(font());
    qreal height = 0;
    m_layout.beginLayout();
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition({0, height});
        height += line.height();
    }
    m_layout.endLayout();
    m_laidOutWidth = width;
    m_laidOutHeight = static_cast<int>(std::ceil(height));
    return m_laidOutHeight;
}

QSize MessageLabel::sizeHint() const {
    // With a wrap width of 300, text 180 wide asks for 180 and text 900 wide for 300; empty text
    // still gets 1. The wrap width must be at least 1 for the clamp.
    const int unwrapped = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
    const int width = std::clamp(unwrapped, 1, m_wrapWidth);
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
    // No real width equals -1, so the next LayOut measures with the new font.
    if (event->type() == QEvent::FontChange)
        m_laidOutWidth = -1;
    QLabel::changeEvent(event);
}

void MessageLabel::paintEvent(QPaintEvent* /*event*/) {
    // The last hint may have been measured for another width than the label was given.
    LayOut(width());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // Spare height is halved: 40 of text in 60 starts at 10.
    m_layout.draw(&painter, {0, (height() - m_laidOutHeight) / 2.0});
}

} // namespace trikolan::widgets
