#include "printing/library/LinePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include "printing/PrintError.h"
#include "trikolan/PageLayout.h"

namespace trikolan::printing {

namespace {

// Millimetres on the page to the device's pixels.
class MetricPage {
public:
    explicit MetricPage(const QPagedPaintDevice& device)
        : m_pixelsPerMm(device.logicalDpiY() / 25.4)
        , m_sizeMm(device.pageLayout().paintRect(QPageLayout::Millimeter).size()) {}

    double Pixels(double mm) const { return mm * m_pixelsPerMm; }
    double HeightMm() const { return m_sizeMm.height(); }
    double WidthMm() const { return m_sizeMm.width(); }

private:
    double m_pixelsPerMm;
    QSizeF m_sizeMm;
};

// The area's face, plain, sized so that ascent plus descent is one cell; Qt sizes fonts
// by the em instead.
QFont CellFont(const QFont& areaFont, const MetricPage& page, QPaintDevice* device) {
    QFont font;
    font.setFamilies(areaFont.families());
    // A new font takes the application's weight and style.
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    constexpr double probePoints = 100.0;
    font.setPointSizeF(probePoints);
    const QFontMetricsF probe(font, device);
    font.setPointSizeF(probePoints * page.Pixels(CellHeightMm) / (probe.ascent() + probe.descent()));
    return font;
}

// The line as the text area shows a line too long for it: broken between words where it
// can, else anywhere, into pieces that each fit the width.
QStringList Pieces(const QString& line, const QFont& font, QPaintDevice* device, double width) {
    QTextLayout layout(line, font, device);
    QTextOption breaking;
    breaking.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(breaking);
    QStringList pieces;
    layout.beginLayout();
    for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
        piece.setLineWidth(width);
        pieces << line.mid(piece.textStart(), piece.textLength());
    }
    layout.endLayout();
    return pieces.isEmpty() ? QStringList{line} : pieces;
}

} // namespace

void PaintLines(QPagedPaintDevice& device, const QStringList& lines, const QFont& areaFont) {
    QPainter painter;
    if (!painter.begin(&device))
        throw PrintError(InvalidPrinter);
    const MetricPage page(device);
    painter.setFont(CellFont(areaFont, page, &device));
    // The pen is black as the painter begins: paper shows the ink, not the screen's colour
    // scheme, which only a painter begun on a widget takes up.
    const double ascent = painter.fontMetrics().ascent();
    const double width = page.Pixels(page.WidthMm() - LineLeftMm);
    int currentPage = 0;
    int slot = 0; // in the grid of lines, counted over all pages
    for (const QString& line : lines) {
        for (const QString& piece : Pieces(line, painter.font(), &device, width)) {
            const LinePlace place = PlaceLine(slot++, page.HeightMm());
            for (; currentPage < place.Page; ++currentPage)
                device.newPage();
            painter.drawText(QPointF(page.Pixels(place.LeftMm), page.Pixels(place.TopMm) + ascent), piece);
        }
    }
    painter.end();
}

} // namespace trikolan::printing
