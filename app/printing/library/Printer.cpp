#include "printing/library/Printer.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "printing/PrintError.h"
#include "printing/library/LinePainter.h"
#include "printing/library/PrintSpooler.h"
#include "printing/library/QtPrintParts.h"

namespace trikolan::printing {

namespace {

// The printer's minimum margins, which Qt keeps as for portrait paper. Landscape turns the
// content a quarter anticlockwise on the paper: its top lies along the paper's left edge.
QMarginsF PrintableMargins(const QPageLayout& chosen) {
    const QMarginsF paper = chosen.minimumMargins();
    if (chosen.orientation() == QPageLayout::Portrait)
        return paper;
    return {paper.bottom(), paper.left(), paper.top(), paper.right()};
}

// The chosen paper and orientation, with the painter's origin at the corner of the
// printable area.
QPageLayout PrintableLayout(const QPageLayout& chosen) {
    return {chosen.pageSize(), chosen.orientation(), PrintableMargins(chosen), chosen.units()};
}

QByteArray PdfDocument(const QPrinter& printer, const QStringList& lines, const QFont& areaFont) {
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&document);
    pdf.setPageLayout(PrintableLayout(printer.pageLayout()));
    PaintLines(pdf, lines, areaFont);
    return document.data();
}

// Qt's dialog chooses one side or an edge to turn at, and shows the long edge for "either".
QByteArray Sides(const QPrinter& printer) {
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        return "one-sided";
    case QPrinter::DuplexShortSide:
        return "two-sided-short-edge";
    case QPrinter::DuplexLongSide:
    case QPrinter::DuplexAuto:
        break;
    }
    return "two-sided-long-edge";
}

// What becomes of an option that the user saved for a printer. One that chooses pages goes
// nowhere: the page always prints whole. One that the dialog shows is where the dialog
// opens, and goes with the job as the dialog has it when confirmed. The rest go as saved.
enum class SavedKind { ChoosesPages, ShownInDialog, Passed };

SavedKind KindOf(const QByteArray& option) {
    static const QByteArrayList choosesPages{"page-ranges", "page-set"};
    static const QByteArrayList shown{"copies",
                                      "Collate",
                                      "multiple-document-handling",
                                      "media",
                                      "PageSize",
                                      "PageRegion",
                                      "sides",
                                      "Duplex",
                                      "landscape",
                                      "orientation-requested",
                                      "number-up",
                                      "number-up-layout"};
    if (choosesPages.contains(option))
        return SavedKind::ChoosesPages;
    return shown.contains(option) ? SavedKind::ShownInDialog : SavedKind::Passed;
}

JobOptions SavedOfKind(const JobOptions& saved, SavedKind kind) {
    JobOptions options;
    for (const auto& option : saved)
        if (KindOf(option.first) == kind)
            options.append(option);
    return options;
}

// CUPS takes "landscape" with any value, and orientation-requested 4 (landscape) or
// 5 (turned the other way); the program's landscape layout serves both.
std::optional<QPageLayout::Orientation> SavedOrientation(const JobOptions& shown) {
    std::optional<QPageLayout::Orientation> orientation;
    for (const auto& [option, value] : shown) {
        if (option == "landscape")
            orientation = QPageLayout::Landscape;
        else if (option == "orientation-requested")
            orientation = value == "4" || value == "5" ? QPageLayout::Landscape : QPageLayout::Portrait;
    }
    return orientation;
}

// What the dialog chose, and only that: the page is always printed whole, so no page
// range or page set goes with it. The orientation goes with the shape of the pages.
JobOptions ChosenOptions(QPrinter& printer) {
    const int copies = printer.copyCount();
    JobOptions options{{"copies", QByteArray::number(copies)},
                       {"media", printer.pageLayout().pageSize().key().toUtf8()},
                       {"sides", Sides(printer)}};
    if (copies > 1)
        options.append(qMakePair("Collate", printer.collateCopies() ? "True" : "False"));
    const QStringList chosen = qtparts::DialogCupsOptions(printer);
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        if (KindOf(chosen[i].toUtf8()) != SavedKind::ChoosesPages)
            options.append(qMakePair(chosen[i].toUtf8(), chosen[i + 1].toUtf8()));
    return options;
}

// Where the dialog opens on a preset: its number of copies, their order and orientation.
// Qt's dialog takes the paper and the sides from the printer's description, in which the
// print system marks the preset's own.
void StartFromPreset(const JobOptions& shown, QPrinter& printer) {
    for (const auto& [option, value] : shown) {
        if (option == "copies" && value.toInt() > 0)
            printer.setCopyCount(value.toInt());
        else if (option == "Collate")
            printer.setCollateCopies(value.compare("false", Qt::CaseInsensitive) != 0);
    }
    if (const auto orientation = SavedOrientation(shown))
        printer.setPageOrientation(*orientation);
}

// The pages per sheet that a preset saved, where the dialog's page set-up opens.
int SavedPagesPerSheet(const JobOptions& shown) {
    int pages = 1;
    for (const auto& [option, value] : shown)
        if (option == "number-up" && value.toInt() > 0)
            pages = value.toInt();
    return pages;
}

const QString PaperRefused =
    QStringLiteral("Der Drucker nimmt das gewählte Papier „%1“ nicht an. Es wurde nichts gedruckt");

// Qt's page set-up hands the printer a layout whose margins, rounded on the way, can fall a
// hair short of the printer's own (85.04 pt against 420 - 334.96 pt): the printer refuses
// the layout and keeps its previous paper without a word. A paper alone it takes, with its
// own margins.
void TakeShownPage(const QPageLayout& shown, QPrinter& printer) {
    if (!shown.isValid())
        return;
    if (!printer.pageLayout().pageSize().isEquivalentTo(shown.pageSize()))
        printer.setPageSize(shown.pageSize());
    printer.setPageOrientation(shown.orientation());
    const QPageLayout taken = printer.pageLayout();
    if (!taken.pageSize().isEquivalentTo(shown.pageSize()) || taken.orientation() != shown.orientation())
        throw PrintError(PaperRefused.arg(shown.pageSize().name()));
}

// Qt's dialog, which offers no choice of pages, and which checks with the print system
// before it lets Qt take a confirmation or look up another printer, since Qt would wait on
// a scheduler that does not answer without end. A failed check closes the dialog.
class CheckedPrintDialog : public QPrintDialog {
public:
    CheckedPrintDialog(CupsPrinter& target, QPrinter* printer, QWidget* parent)
        : QPrintDialog(printer, parent)
        , m_target(target) {
        GuardPrinterChoice();
    }

    void setVisible(bool visible) override {
        QPrintDialog::setVisible(visible);
        // Qt shows the page range again on every show.
        if (QWidget* pages = qtparts::PageRangeGroup(*this))
            pages->hide();
    }

    // The connection that checked goes on to carry the job.
    void accept() override {
        const QString name = printer()->printerName();
        if (auto spooler = Checked([&](PrintSpooler& checking) { checking.RequirePrinter(name); })) {
            m_target.KeepForTheJob(std::move(spooler));
            QPrintDialog::accept();
        }
    }

    void ThrowRefusal() const {
        if (m_refusal)
            throw *m_refusal;
    }

private:
    // Runs a step with the print system on a connection of its own, which it returns; a
    // failure closes the dialog.
    std::unique_ptr<PrintSpooler> Checked(const std::function<void(PrintSpooler&)>& step) {
        try {
            auto spooler = std::make_unique<PrintSpooler>();
            step(*spooler);
            return spooler;
        } catch (const PrintError& error) {
            m_refusal = error;
            reject();
            return nullptr;
        }
    }

    // Puts the check between the list of printers and Qt's handler of a new choice.
    void GuardPrinterChoice() {
        qtparts::InterceptPrinterChoice(*this,
                                        [this](const QString& name, const std::function<void()>& takeIt) {
                                            if (Checked([&](PrintSpooler& spooler) {
                                                    spooler.RequirePrinter(name);
                                                    m_target.Choose(spooler, name);
                                                }))
                                                takeIt();
                                        });
    }

    CupsPrinter& m_target;
    std::optional<PrintError> m_refusal;
};

} // namespace

CupsPrinter::CupsPrinter(SendAbandon& sends)
    : m_sends(sends) {}

CupsPrinter::~CupsPrinter() = default;

QPrinter& CupsPrinter::Current() {
    std::optional<PrintSpooler> spooler;
    try {
        spooler.emplace();
    } catch (const PrintError&) {
        // Before any printer was chosen, no print system means no default printer.
        if (!m_printer)
            throw PrintError(NoDefaultPrinter);
        throw;
    }
    if (m_printer && spooler->HasPrinter(m_printer->printerName())) {
        Remember(*spooler, m_printer->printerName());
        return *m_printer;
    }
    // Qt would make a printer it does not know a PDF file.
    const QString name = spooler->DefaultPrinter();
    const QPrinterInfo standard = QPrinterInfo::printerInfo(name);
    if (standard.isNull())
        throw PrintError(NoDefaultPrinter);
    const int copies = m_printer ? m_printer->copyCount() : 1;
    m_printer = std::make_unique<QPrinter>(standard);
    m_printer->setCopyCount(copies);
    Choose(*spooler, name);
    return *m_printer;
}

void CupsPrinter::Choose(PrintSpooler& spooler, const QString& name) {
    Remember(spooler, name);
    if (name.contains('/'))
        StartFromPreset(SavedOfKind(m_saved.options, SavedKind::ShownInDialog), *m_printer);
}

void CupsPrinter::KeepForTheJob(std::unique_ptr<PrintSpooler> spooler) {
    m_forTheJob = std::move(spooler);
}

void CupsPrinter::Remember(PrintSpooler& spooler, const QString& name) {
    m_saved = {name, spooler.SavedOptions(name)};
}

void CupsPrinter::PrintLines(const QStringList& lines, const QFont& areaFont) {
    QPrinter& printer = m_printer ? *m_printer : Current();
    std::unique_ptr<PrintSpooler> spooler = std::exchange(m_forTheJob, nullptr);
    if (!spooler)
        spooler = std::make_unique<PrintSpooler>();
    const QString name = printer.printerName();
    if (m_saved.printer != name)
        Remember(*spooler, name);
    // As lp has it: the options saved for the destination under the ones chosen.
    const auto document = [&] { return PdfDocument(printer, lines, areaFont); };
    spooler->Submit(name, document, SavedOfKind(m_saved.options, SavedKind::Passed) + ChosenOptions(printer),
                    m_sends);
}

int CupsPrinter::PagesPerSheet() const {
    return SavedPagesPerSheet(SavedOfKind(m_saved.options, SavedKind::ShownInDialog));
}

CupsPrintDialog::CupsPrintDialog(QWidget* parent, SendAbandon& sends)
    : m_printer(sends)
    , m_parent(parent) {}

// Before the printer that a dialog still waiting to be taken down names.
CupsPrintDialog::~CupsPrintDialog() {
    delete m_takenDown;
}

bool CupsPrintDialog::Execute() {
    // A connection kept at a confirmation that printed nothing may have been closed since.
    m_printer.KeepForTheJob(nullptr);
    // One the event loop has not come round to since, before its printer may go.
    delete m_takenDown;
    QPrinter& printer = m_printer.Current();
    // Taken down once back in the event loop: that takes Qt longer than the hand-over itself,
    // which follows at once.
    auto* shown = new CheckedPrintDialog(m_printer, &printer, m_parent);
    m_takenDown = shown;
    const auto takeDown = qScopeGuard([shown] { shown->deleteLater(); });
    CheckedPrintDialog& dialog = *shown;
    // The printer, its settings and the copies; no file, no choice of pages.
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    const qtparts::PagesPerSheetStart pagesPerSheet(dialog, [this] { return m_printer.PagesPerSheet(); });
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    dialog.ThrowRefusal();
    if (!confirmed)
        return false;
    TakeShownPage(qtparts::ShownPage(dialog), printer);
    // What the user was not shown stays as saved.
    if (!pagesPerSheet.Shown())
        qtparts::SetDialogCupsOption(printer, "number-up", QString::number(m_printer.PagesPerSheet()));
    return true;
}

} // namespace trikolan::printing
