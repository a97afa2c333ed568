/*
 * Prints the text area's lines on one printer that is kept between jobs. Current picks the system
 * default on first use, PrintDialog lets the user change that same object, and PrintLines draws
 * with whatever it holds. The margins are set first, since the page height and the places of the
 * lines follow from them. m_jobOpen refuses a second job while one is being drawn.
 */
#include "platform/Printer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/RichEditLines.h"
#include "trikolan/PageLayout.h"

namespace trikolan::platform {

namespace {

// Millimetres on the page to the printer's device pixels.
class MetricPage {
public:
    // At 600 dpi one millimetre is 600 / 25.4, about 23.6 pixels. The height is read once, so the
    // margins must be final before this is built.
    explicit MetricPage(const QPrinter& printer)
        : m_pixelsPerMm(printer.resolution() / 25.4)
        , m_heightMm(printer.pageLayout().paintRect(QPageLayout::Millimeter).height()) {}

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
    // Metrics grow in step with the size, so one measurement is enough: at 600 dpi a 3.5 mm cell
    // is about 82.7 pixels, and a probe of 1000 pixels gives 100 * 82.7 / 1000, about 8.3 points.
    font.setPointSizeF(probePoints * page.Pixels(CellHeightMm) / (probe.ascent() + probe.descent()));
    return font;
}

// The page origin is the corner of the paint rectangle: with the margins at the printer's
// minimum it is the corner of the printable area.
void UsePrintableArea(QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}

} // namespace

// Defined here, where QPrinter is complete, because the unique_ptr member must be able to delete
// it.
Printer::Printer() = default;

Printer::Printer(std::unique_ptr<QPrinter> printer)
    : m_printer(std::move(printer)) {}
Printer::~Printer() = default;

QPrinter& Printer::Current() {
    if (!m_printer) {
        // Nothing is stored when this throws, so the next call looks for a default printer again.
        const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
        if (standard.isNull())
            throw PrintError("Zur Zeit ist kein Standard-Drucker gewählt");
        m_printer = std::make_unique<QPrinter>(standard, QPrinter::HighResolution);
        m_printer->setCopyCount(1);
    }
    return *m_printer;
}

void Printer::PrintLines(const RichEditLines& lines, const QFont& areaFont) {
    QPrinter& printer = Current();
    if (m_jobOpen)
        throw PrintError("Das Drucken ist im Gang");
    if (!printer.isValid())
        throw PrintError("Operation auf ausgewähltem Drucker nicht verfügbar");
    UsePrintableArea(printer);
    printer.setDocName(QString());

    QPainter painter;
    if (!painter.begin(&printer))
        throw PrintError("Ausgewählter Drucker ist ungültig");
    m_jobOpen = true;
    // Whatever ends the drawing early, the job is given up so that the next one can start.
    struct JobGuard {
        QPainter& painter;
        QPrinter& printer;
        bool& open;
        ~JobGuard() {
            if (open) {
                // Abort comes before end, which would otherwise finish the job and hand it over
                // half drawn.
                printer.abort();
                painter.end();
                open = false;
            }
        }
    } guard{painter, printer, m_jobOpen};

    const MetricPage page(printer);
    painter.setFont(CellFont(areaFont, page, &printer));
    painter.setPen(QGuiApplication::palette().color(QPalette::Text));
    const double ascent = painter.fontMetrics().ascent();
    int currentPage = 0;
    for (int i = 0; i != lines.Count(); ++i) {
        const LinePlace place = PlaceLine(i, page.HeightMm());
        // One new page for each step of place.Page; begin has already opened the first.
        for (; currentPage < place.Page; ++currentPage)
            printer.newPage();
        // drawText takes the baseline, so the ascent is added to the top of the cell.
        painter.drawText(QPointF(page.Pixels(place.LeftMm), page.Pixels(place.TopMm) + ascent),
                         lines.Strings(i));
    }
    // Cleared before end so that the guard leaves a completed drawing alone, even when end fails
    // and this throws.
    m_jobOpen = false;
    if (!painter.end())
        throw PrintError("Ausgewählter Drucker ist ungültig");
}

PrintDialog::PrintDialog(Printer& printer, QWidget* parent)
    : m_printer(printer)
    , m_parent(parent) {}

bool PrintDialog::Execute() {
    QPrinter& printer = m_printer.Current();
    if (!printer.isValid())
        throw PrintError("Operation auf ausgewähltem Drucker nicht verfügbar");
    QPrintDialog dialog(&printer, m_parent);
    // PrintLines prints every line and reads no range, so a selection or page range would have no
    // effect there.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace trikolan::platform
