#include "printing/LinePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include "printing/PrintError.h"
#include "trikolan/PageLayout.h"

namespace trikolan::printing {

namespace {

// Millimetres on the page to the device's pixels.
class MetricPage {
public:
    explicit MetricPage(const QPagedPaintDevice& device)
        : m_pixelsPerMm(device.logicalDpiY() / 25.4)
        , m_heightMm(device.pageLayout().paintRect(QPageLayout::Millimeter).height()) {}

    double Pixels(double mm) const { return mm * m_pixelsPerMm; }
    double HeightMm() const { return m_heightMm; }

private:
    double m_pixelsPerMm;
    double m_heightMm;
};

// The area's face, plain, sized so that ascent plus descent is one cell; Qt sizes fonts
// by the em instead.
QFont CellFont(const QFont& areaFont, const MetricPage& page, QPaintDevice* device) {
    QFont font;
    font.setFamilies(areaFont.families());
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    constexpr double probePoints = 100.0;
    font.setPointSizeF(probePoints);
    const QFontMetricsF probe(font, device);
    font.setPointSizeF(probePoints * page.Pixels(CellHeightMm) / (probe.ascent() + probe.descent()));
    return font;
}

} // namespace

void PaintLines(QPagedPaintDevice& device, const QStringList& lines, const QFont& areaFont) {
    QPainter painter;
    if (!painter.begin(&device))
        throw PrintError(InvalidPrinter);
    const MetricPage page(device);
    painter.setFont(CellFont(areaFont, page, &device));
    // Paper shows the ink, not the screen's colour scheme.
    painter.setPen(Qt::black);
    const double ascent = painter.fontMetrics().ascent();
    int currentPage = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const LinePlace place = PlaceLine(i, page.HeightMm());
        for (; currentPage < place.Page; ++currentPage)
            device.newPage();
        painter.drawText(QPointF(page.Pixels(place.LeftMm), page.Pixels(place.TopMm) + ascent), lines[i]);
    }
    if (!painter.end())
        throw PrintError(InvalidPrinter);
}

} // namespace trikolan::printing
