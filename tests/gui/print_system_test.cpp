/*
 * Prints through Qt's own print dialog to test queues and compares the jobs that arrive with what
 * was chosen there, down to the place of each line in the PDF. Most of the tests fill a Window
 * with Button1, give ModalAnswerer a lambda that works the open dialog, and call Print. NewJobs()
 * then yields the jobs, and Differences() compares one with a Chosen, whose defaults stand for a
 * dialog confirmed untouched. The lambda has to be in place before Print, and it copies what it
 * sees into locals that are checked afterwards.
 */
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <poppler-document.h>
#include <poppler-page.h>

#include <functional>
#include <memory>

#include "ModalAnswerer.h"
#include "PdfPages.h"
#include "PrintDialogParts.h"
#include "PrintSystem.h"
#include "Window.h"
#include "XServer.h"
#include "printing/library/QtPrintParts.h"

namespace {

// Chooses paper and orientation under "Eigenschaften", in the printer's own dialog.
void ChoosePage(QPrintDialog& dialog, const QString& paper, QPageLayout::Orientation orientation) {
    // A failed QVERIFY in here leaves only the lambda: the test is marked as failed, but the
    // dialog is still answered and the job still sent.
    InProperties(dialog, [&](QDialog& properties) {
        auto* sizes = properties.findChild<QComboBox*>("pageSizeCombo");
        QVERIFY(sizes);
        // The whole text has to match, so "A4" would not pick an entry such as "A4 small". The
        // result is -1 when the printer does not offer the paper.
        const int size = sizes->findText(paper);
        QVERIFY2(size >= 0, qPrintable(paper));
        sizes->setCurrentIndex(size);
        auto* turn = properties.findChild<QRadioButton*>(orientation == QPageLayout::Landscape ? "landscape"
                                                                                               : "portrait");
        QVERIFY(turn);
        // Unlike setChecked(), click() also emits clicked(), as a user's choice would.
        turn->click();
    });
}

// Size of the first page in millimetres. A document that cannot be loaded or has no page gives a
// default QSizeF, which is -1 by -1, so it matches no expected paper.
QSizeF PageSizeMm(const QString& pdf) {
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_file(pdf.toStdString()));
    if (!document || document->pages() < 1)
        return {};
    const std::unique_ptr<poppler::page> page(document->create_page(0));
    const poppler::rectf box = page->page_rect();
    // A point is 1/72 inch: a page 595 pt wide comes out as 209.9 mm, which Near() accepts as the
    // 210 mm of A4.
    constexpr double mmPerPoint = 25.4 / 72.0;
    return {box.width() * mmPerPoint, box.height() * mmPerPoint};
}

// The 0.3 mm of slack take up sizes rounded to whole points, which are off by at most half a point
// or 0.18 mm.
bool Near(double measuredMm, double expectedMm) {
    return std::abs(measuredMm - expectedMm) <= 0.3;
}

// Joins before splitting, so it does not matter where lines break: {"a b", "c"} and {"a", "b c"}
// both give a, b, c. Runs of spaces leave no empty words.
QStringList Words(const QStringList& lines) {
    return lines.join(' ').split(' ', Qt::SkipEmptyParts);
}

// Words in the order of pages and lines. Compared with Words() of the window's text, they show a
// word that was lost, doubled or moved, while wrapping and page breaks make no difference.
QStringList PrintedWords(const QList<PdfPage>& pages) {
    QStringList lines;
    for (const PdfPage& page : pages)
        for (const PdfLine& line : page)
            lines << line.text;
    return Words(lines);
}

// A preset saved with lpoptions for one test, as the user's default or not, forgotten
// again afterwards.
class SavedPreset {
public:
    SavedPreset(const QString& name, const QStringList& options, bool asDefault)
        : m_name(name) {
        // The preset becomes the default only once its options are saved. A constructor cannot end
        // the test, so the outcome is kept in a member that the test has to check.
        saved = Administer("lpoptions", QStringList{"-p", name} + options) &&
                (!asDefault || Administer("lpoptions", {"-d", name}));
    }
    // Runs on an early return from a failed check as well, so no preset leaks into the next test.
    // Trikolan_Test is made the default again even if the preset never was, because other tests
    // expect the dialog to open on it.
    ~SavedPreset() {
        Administer("lpoptions", {"-x", m_name});
        Administer("lpoptions", {"-d", "Trikolan_Test"});
    }
    // A copy would remove the preset when it is destroyed, while the first object still needs it.
    SavedPreset(const SavedPreset&) = delete;
    SavedPreset& operator=(const SavedPreset&) = delete;

    bool saved = false;

private:
    QString m_name;
};

} // namespace

class PrintSystemTest : public PrintTest {
    Q_OBJECT

private slots:

    // The baseline for the other tests: nothing is changed in the dialog, so the job has to match
    // a Chosen with all its defaults.
    void confirmedDialogSendsOneJobOfOnePage() {
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        QString printerShown, title;
        int copiesShown = 0;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& dialog) {
            // Only noted here and compared after Print, because a failing QCOMPARE would leave the
            // lambda and not the test.
            printerShown = Printers(dialog)->currentText();
            copiesShown = Copies(dialog)->value();
            title = dialog.windowTitle();
        };
        Print(*window.form);
        QCOMPARE(answerer.dialogsAnswered, 1);
        QCOMPARE(title, "Drucken");
        QCOMPARE(printerShown, "Trikolan_Test");
        QCOMPARE(copiesShown, 1);
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].name, "");
        QCOMPARE(jobs[0].pages, 1);
        QCOMPARE(Differences(jobs[0], Chosen()), QString());
    }

    // The printer makes the copies, in the order chosen.
    void copiesAreOneJobAskingForThem_data() {
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::newRow("three, collated") << 3 << true;
        QTest::newRow("three, uncollated") << 3 << false;
        QTest::newRow("one") << 1 << false;
    }

    void copiesAreOneJobAskingForThem() {
        QFETCH(int, copies);
        QFETCH(bool, collate);
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& dialog) {
            ShowSettings(dialog);
            Copies(dialog)->setValue(copies);
            Collate(dialog)->setChecked(collate);
        };
        Print(*window.form);
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        // Three copies still make a document of one page. Three pages would mean that the program
        // repeats the page itself, and the printer would then multiply them again.
        QCOMPARE(jobs[0].pages, 1);
        Chosen chosen;
        chosen.copies = copies;
        chosen.collate = collate;
        QCOMPARE(Differences(jobs[0], chosen), QString());
    }

    // Each way of using the sides runs in both orientations, six rows in all, because turning the
    // page must not swap the long edge for the short one. The same keyword picks the entry in the
    // dialog and is expected in the job.
    void sidesAreTheChosenOnes_data() {
        QTest::addColumn<QString>("sides");
        QTest::addColumn<bool>("landscape");
        for (const char* sides : {"one-sided", "two-sided-long-edge", "two-sided-short-edge"}) {
            QTest::addRow("%s, portrait", sides) << sides << false;
            QTest::addRow("%s, landscape", sides) << sides << true;
        }
    }

    void sidesAreTheChosenOnes() {
        QFETCH(QString, sides);
        QFETCH(bool, landscape);
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& dialog) {
            // The printer comes first: the dialog takes on the paper of a newly chosen printer,
            // which would undo an earlier choice of A4.
            ChoosePrinter(dialog, "Trikolan_HP");
            ChoosePage(dialog, "A4", landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            ShowSettings(dialog);
            ChooseSides(dialog, sides);
        };
        Print(*window.form);
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        Chosen chosen;
        chosen.printer = "Trikolan_HP";
        chosen.sides = sides;
        chosen.landscape = landscape;
        QCOMPARE(Differences(jobs[0], chosen), QString());
    }

    // What the printer offers beyond paper and pages, under "Eigenschaften".
    void printersOwnSettingsGoWithTheJob() {
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& dialog) {
            ChoosePrinter(dialog, "Trikolan_HP");
            // Settings are picked by the text that the dialog shows, while the job carries the
            // printer's keywords: "1200 dpi" arrives as Resolution=1200dpi and "Staple" as
            // finish=staple.
            InProperties(dialog, [](QDialog& properties) {
                QVERIFY(ChooseOwnSetting(properties, "1200 dpi"));
                QVERIFY(ChooseOwnSetting(properties, "Staple"));
            });
        };
        Print(*window.form);
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        Chosen chosen;
        chosen.printer = "Trikolan_HP";
        chosen.media = "Letter"; // the printer's own paper, which its dialog shows
        chosen.ownOptions = {{"Resolution", "1200dpi"}, {"finish", "staple"}};
        QCOMPARE(Differences(jobs[0], chosen), QString());
    }

    // A preset saved with lpoptions, chosen in the dialog or as the user's default printer.
    void savedPresetGoesWithTheJob_data() {
        QTest::addColumn<bool>("asDefault");
        QTest::newRow("chosen in the dialog") << false;
        QTest::newRow("the user's default") << true;
    }

    void savedPresetGoesWithTheJob() {
        QFETCH(bool, asDefault);
        // The part before the slash is the queue, the part after it names the preset. The dialog
        // lists the full name, but the job belongs to the queue, so Trikolan_PDF is expected
        // below.
        const QString preset = "Trikolan_PDF/zweiseitig";
        // Has to live until the job is sent, since its destructor removes the preset. The sides
        // and copies have counterparts in the dialog; the print quality is checked in the job
        // alone.
        const SavedPreset saved(
            preset, {"-o", "sides=two-sided-long-edge", "-o", "copies=2", "-o", "print-quality=5"},
            asDefault);
        QVERIFY(saved.saved);
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        QString printerShown;
        int copiesShown = 0;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& dialog) {
            // As the user's default, the preset has to be there without a choice, so the dialog is
            // only read.
            if (!asDefault)
                ChoosePrinter(dialog, preset);
            printerShown = Printers(dialog)->currentText();
            copiesShown = Copies(dialog)->value();
        };
        Print(*window.form);
        QCOMPARE(answerer.boxes.size(), 0);
        QCOMPARE(printerShown, preset);
        QCOMPARE(copiesShown, 2);
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        Chosen chosen;
        chosen.printer = "Trikolan_PDF";
        chosen.media = "Letter"; // the printer's own paper, which the dialog takes on
        chosen.sides = "two-sided-long-edge";
        chosen.copies = 2;
        chosen.ownOptions = {{"print-quality", "high"}}; // 5, as the scheduler names it
        QCOMPARE(Differences(jobs[0], chosen), QString());
    }

    // A preset's options that would choose pages are dropped: the page always prints whole.
    // Those that the dialog shows open it with the preset's value, and the job has what the
    // dialog showed; the page is laid out on the paper and in the orientation shown.
    void presetOpensTheDialogOnItsChoices_data() {
        QTest::addColumn<QStringList>("saved"); // as lpoptions takes them
        QTest::addColumn<bool>("asDefault");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("pagesPerSheet");
        QTest::addColumn<bool>("lookAtProperties");
        // Each preset becomes two rows, one chosen in the dialog and one as the default. The first
        // two pair a page choice with a paper, so that dropping the page choice must not drop the
        // paper with it. Where a preset names no paper, the printer's own Letter is expected.
        const QList<std::tuple<const char*, QStringList, QString, bool, int>> presets{
            {"page range", {"-o", "media=A5", "-o", "page-ranges=2"}, "A5", false, 1},
            {"page set", {"-o", "media=A6", "-o", "page-set=odd"}, "A6", false, 1},
            {"pages per sheet", {"-o", "number-up=2"}, "Letter", false, 2},
            {"landscape", {"-o", "landscape"}, "Letter", true, 1},
            {"landscape by number", {"-o", "orientation-requested=4", "-o", "media=A4"}, "A4", true, 1},
        };
        for (const auto& [name, saved, paper, landscape, pagesPerSheet] : presets) {
            QTest::addRow("%s, chosen", name)
                << saved << false << paper << landscape << pagesPerSheet << true;
            QTest::addRow("%s, the user's default", name)
                << saved << true << paper << landscape << pagesPerSheet << true;
        }
        // Qt makes the printer's properties on confirmation then, which it would open on one.
        QTest::newRow("pages per sheet, properties not looked at")
            << QStringList{"-o", "number-up=2"} << false << "Letter" << false << 2 << false;
    }

    void presetOpensTheDialogOnItsChoices() {
        QFETCH(QStringList, saved);
        QFETCH(bool, asDefault);
        QFETCH(QString, paper);
        QFETCH(bool, landscape);
        QFETCH(int, pagesPerSheet);
        QFETCH(bool, lookAtProperties);
        const QString preset = "Trikolan_PDF/range";
        const SavedPreset savedPreset(preset, saved, asDefault);
        QVERIFY(savedPreset.saved);
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        QString paperShown, pagesPerSheetShown;
        bool landscapeShown = false;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& dialog) {
            if (!asDefault)
                ChoosePrinter(dialog, preset);
            // Returning here leaves the properties unopened. The row then checks in the job alone
            // that two pages per sheet survive the confirmation.
            if (!lookAtProperties)
                return;
            InProperties(dialog, [&](QDialog& properties) {
                pagesPerSheetShown = properties.findChild<QComboBox*>("pagesPerSheetCombo")->currentText();
                paperShown = properties.findChild<QComboBox*>("pageSizeCombo")->currentText();
                landscapeShown = properties.findChild<QRadioButton*>("landscape")->isChecked();
            });
        };
        Print(*window.form);
        QCOMPARE(answerer.boxes.size(), 0);
        if (lookAtProperties) {
            QCOMPARE(paperShown, paper);
            QCOMPARE(landscapeShown, landscape);
            // The space after the number matters: "1 " does not match an entry that begins with
            // "16 ", which a bare "1" would.
            QVERIFY2(pagesPerSheetShown.startsWith(QString::number(pagesPerSheet) + " "),
                     qPrintable(pagesPerSheetShown));
        }
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        Chosen chosen;
        chosen.printer = "Trikolan_PDF";
        chosen.media = paper;
        chosen.landscape = landscape;
        // The number of pages per sheet is expected in every row, so a preset that says nothing
        // about it still has to yield number-up=1. The orientation is compared through
        // chosen.landscape and not through the preset's own options.
        chosen.ownOptions = {{"number-up", QString::number(pagesPerSheet)},
                             {"page-ranges", ""},
                             {"page-set", ""},
                             {"landscape", ""},
                             {"orientation-requested", ""}};
        QCOMPARE(Differences(jobs[0], chosen), QString());
        // A page range or page set that slipped through would leave words out here. Words are
        // compared and not lines, because A5 and A6 may wrap the text.
        QCOMPARE(PrintedWords(ReadPdfPages(jobs[0].document)), Words(window.Lines()));
    }

    // What the program reaches of Qt's print dialog and engine by Qt's own names: each check
    // fails when Qt renames or renumbers one of them.
    void qtPrintPartsAreWhereTheProgramLooksForThem() {
        namespace qtparts = trikolan::printing::qtparts;
        // Works on a bare printer and dialog without the program's window, so a failure points to
        // Qt's parts and not to the program. The printer is declared first because the dialog
        // keeps a pointer to it and has to be destroyed before it.
        QPrinter printer(QPrinterInfo::printerInfo("Trikolan_HP"));
        QPrintDialog dialog(&printer);
        QVERIFY2(qtparts::PageRangeGroup(dialog), "Qt's print dialog has no page range group 'gbPrintRange'");
        QString offered;
        // The callback receives the name of the chosen printer and a function that carries the
        // choice out. Calling that function at once lets the choice through, so the checks below
        // can tell that the callback was asked and that Qt's handler still ran.
        QVERIFY2(
            qtparts::InterceptPrinterChoice(dialog,
                                            [&](const QString& name, const std::function<void()>& takeIt) {
                                                offered = name;
                                                takeIt();
                                            }),
            "Qt's print dialog has no list 'printers' with the handler '_q_printerChanged' of "
            "'QPrintWidget'");
        ChoosePrinter(dialog, "Trikolan_PDF");
        QCOMPARE(offered, "Trikolan_PDF");
        QCOMPARE(printer.printerName(), "Trikolan_PDF"); // Qt's own handler ran
        auto* pageSet = dialog.findChild<QComboBox*>("pageSetCombo");
        QVERIFY(pageSet);
        // Moves the page set off its first entry, so that the dialog has a page-set option to hand
        // over.
        pageSet->setCurrentIndex(1);
        // The dialog passes its options to the printer when it is accepted, so they are read only
        // after this. The printer's properties, which nothing has opened here, are also made at
        // this point, and the last two checks look inside them.
        dialog.accept();
        QVERIFY2(qtparts::DialogCupsOptions(printer).contains("page-set"),
                 "Qt's print engine keeps the dialog's CUPS options under another key than 0xfe00");
        QVERIFY2(qtparts::ShownPage(dialog).isValid(),
                 "Qt's printer properties have no 'pageSizeCombo' of paper sizes or no radio 'landscape'");
        QVERIFY2(dialog.findChild<QComboBox*>("pagesPerSheetCombo"),
                 "Qt's printer properties have no 'pagesPerSheetCombo'");
    }

    void cancelledDialogCreatesNoJob() {
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        // The dialog is answered with Escape in place of a confirmation.
        answerer.dialogKey = Qt::Key_Escape;
        Print(*window.form);
        QCOMPARE(answerer.dialogsAnswered, 1);
        QCOMPARE(NewJobs().size(), 0);
    }

    // Without a window manager nobody else makes the window active again.
    void cancelledDialogGivesTheKeyboardBackToTheWindow() {
        Window window;
        TForm1& form = *window.form;
        ModalAnswerer answerer;
        answerer.dialogKey = Qt::Key_Escape;
        // The dialog is opened by a real key press on Button2 and not by calling Print, so the X
        // server takes part in moving the focus. The key events arrive later than the calls that
        // send them, which is why the checks wait with the TRY_ macros.
        form.Button2->setFocus(Qt::TabFocusReason);
        QVERIFY(xserver::Xdotool({"key", "Return"}));
        TRY_COMPARE(answerer.dialogsAnswered, 1);
        // The X server's input focus and Qt's active window are separate states, and typing works
        // only when both are back at the form.
        TRY_COMPARE(xserver::FocusedWindow(), form.winId());
        TRY_VERIFY(form.isActiveWindow());
        // Tab moves on from the control that has the focus. Reaching Button3 shows that the focus
        // returned to Button2 and that the form receives keys again.
        QVERIFY(xserver::Xdotool({"key", "Tab"}));
        TRY_COMPARE(QApplication::focusWidget(), form.Button3);
    }

    void secondDialogOpensOnWhatWasConfirmedFirst() {
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        answerer.whilePrintDialogOpen = [](QPrintDialog& dialog) {
            ChoosePrinter(dialog, "Trikolan_PDF");
            Copies(dialog)->setValue(2);
        };
        Print(*window.form);
        int copiesShown = 0;
        QString printerShown;
        // The first lambda is replaced, so the second dialog is only read and then confirmed. What
        // it shows can come only from the first confirmation.
        answerer.whilePrintDialogOpen = [&](QPrintDialog& dialog) {
            copiesShown = Copies(dialog)->value();
            printerShown = Printers(dialog)->currentText();
        };
        Print(*window.form);
        QCOMPARE(answerer.dialogsAnswered, 2);
        QCOMPARE(copiesShown, 2);
        QCOMPARE(printerShown, "Trikolan_PDF");
        // Holds the jobs of both attempts, since counting was not restarted between them. Both
        // have to match the same choice, so the second differs in nothing from the first.
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs[0].pages, jobs[1].pages);
        Chosen chosen;
        chosen.printer = "Trikolan_PDF";
        chosen.media = "Letter"; // the printer's own paper, which the dialog takes on
        chosen.copies = 2;
        QCOMPARE(Differences(jobs[0], chosen), QString());
        QCOMPARE(Differences(jobs[1], chosen), QString());
    }

    // The Generic PDF printer cannot print 6.35 mm along the sides and 12.7 mm along the top
    // and bottom of the sheet; the borderless one prints all of it.
    void pageIsLaidOutFromThePrintableCorner_data() {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSizeF>("sheetMm");
        QTest::addColumn<QPointF>("cornerMm");
        const QSizeF a4(210.0, 297.0), letter(215.9, 279.4);
        // The unprintable margins turn with the sheet: 6.35 mm at the sides and 12.7 mm at the top
        // become 12.7 mm and 6.35 mm in landscape.
        const QPointF portraitCorner(6.35, 12.7), landscapeCorner(12.7, 6.35);
        QTest::newRow("A4 portrait") << "Trikolan_PDF"
                                     << "A4" << false << a4 << portraitCorner;
        QTest::newRow("A4 landscape") << "Trikolan_PDF"
                                      << "A4" << true << a4.transposed() << landscapeCorner;
        QTest::newRow("Letter portrait") << "Trikolan_PDF"
                                         << "Letter" << false << letter << portraitCorner;
        QTest::newRow("Letter landscape") << "Trikolan_PDF"
                                          << "Letter" << true << letter.transposed() << landscapeCorner;
        // Without margins the corner is (0, 0), so the text starts at its bare distances of 15 mm
        // and 12 mm from the edges of the sheet.
        QTest::newRow("borderless A4 landscape") << "Trikolan_Borderless"
                                                 << "A4" << true << a4.transposed() << QPointF();
        QTest::newRow("borderless Letter portrait") << "Trikolan_Borderless"
                                                    << "Letter" << false << letter << QPointF();
    }

    void pageIsLaidOutFromThePrintableCorner() {
        QFETCH(QString, queue);
        QFETCH(QString, paper);
        QFETCH(bool, landscape);
        QFETCH(QSizeF, sheetMm);
        QFETCH(QPointF, cornerMm);
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& dialog) {
            ChoosePrinter(dialog, queue);
            ChoosePage(dialog, paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        };
        Print(*window.form);
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        Chosen chosen;
        chosen.printer = queue;
        chosen.media = paper;
        chosen.landscape = landscape;
        QCOMPARE(Differences(jobs[0], chosen), QString());
        const QSizeF sheet = PageSizeMm(jobs[0].document);
        QVERIFY2(Near(sheet.width(), sheetMm.width()) && Near(sheet.height(), sheetMm.height()),
                 qPrintable(QString("%1 x %2").arg(sheet.width()).arg(sheet.height())));
        const QList<PdfPage> pages = ReadPdfPages(jobs[0].document);
        QCOMPARE(pages.size(), 1);
        // Every line fits: the page shows the lines one for one.
        QStringList printed, expected;
        for (const PdfLine& line : pages[0])
            printed << line.text;
        // Blank lines leave no text in the PDF, so they are skipped, and runs of spaces are
        // reduced to one before the comparison.
        for (const QString& line : window.Lines())
            if (!line.trimmed().isEmpty())
                expected << line.simplified();
        QCOMPARE(printed, expected);
        const PdfLine& first = pages[0].front();
        // The text begins 15 mm to the right of the printable corner and 12 mm below it. On A4
        // portrait that is 21.35 mm and 24.7 mm from the edges of the sheet, in landscape 27.7 mm
        // and 18.35 mm.
        QVERIFY2(Near(first.leftMm - cornerMm.x(), 15.0), qPrintable(QString::number(first.leftMm)));
        QVERIFY2(Near(first.topMm - cornerMm.y(), 12.0), qPrintable(QString::number(first.topMm)));
        // The last line lies 160 mm below the first, which is 40 steps of a 4 mm grid. This
        // catches a wrong scale that the first line alone would not show.
        QVERIFY2(Near(pages[0].back().topMm - cornerMm.y(), 172.0),
                 qPrintable(QString::number(pages[0].back().topMm)));
    }

    // The Generic PDF printer's A5 sheet is printable from 6.35 mm in at the sides and 12.7 mm
    // at the top and bottom. A line that would run past the printable area's right edge goes
    // on in the next place of the grid, and what follows moves down, on to a next page.
    void narrowPaperKeepsEveryWordOnTheSheet_data() {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<bool>("chooseA5");
        QTest::newRow("A5 chosen") << "Trikolan_PDF" << true;
        QTest::newRow("A5 the printer's own") << "Trikolan_A5" << false;
    }

    void narrowPaperKeepsEveryWordOnTheSheet() {
        QFETCH(QString, queue);
        QFETCH(bool, chooseA5);
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& dialog) {
            ChoosePrinter(dialog, queue);
            // The other queue has A5 as its own paper, so there the layout has to follow a paper
            // that nobody chose.
            if (chooseA5)
                ChoosePage(dialog, "A5", QPageLayout::Portrait);
        };
        Print(*window.form);
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        Chosen chosen;
        chosen.printer = queue;
        chosen.media = "A5";
        QCOMPARE(Differences(jobs[0], chosen), QString());
        const QSizeF sheet = PageSizeMm(jobs[0].document);
        QVERIFY2(Near(sheet.width(), 148.0) && Near(sheet.height(), 210.0),
                 qPrintable(QString("%1 x %2").arg(sheet.width()).arg(sheet.height())));
        const QPointF corner(6.35, 12.7);
        const QList<PdfPage> pages = ReadPdfPages(jobs[0].document);
        // Wrapped lines no longer match the window's lines one for one, so the words are compared
        // over all pages.
        QCOMPARE(PrintedWords(pages), Words(window.Lines()));
        for (const PdfPage& page : pages) {
            for (const PdfLine& line : page) {
                // On A5 a line may reach 148 - 6.35 + 0.3 = 141.95 mm from the left edge of the
                // sheet.
                QVERIFY2(line.rightMm <= sheet.width() - corner.x() + 0.3, qPrintable(line.text));
                // A line is counted as reaching 3.5 mm below its top, so the lowest top allowed is
                // 210 - 12.7 + 0.3 - 3.5 = 194.1 mm.
                QVERIFY2(line.topMm + 3.5 <= sheet.height() - corner.y() + 0.3, qPrintable(line.text));
                // The line's place in the grid, counted from 0 on each page. A top at 32.7 mm
                // gives (32.7 - 12.7 - 12) / 4 = 2, the third place. Wrapped lines have to sit on
                // the grid too.
                const double place = (line.topMm - corner.y() - 12.0) / 4.0;
                // The usual 0.3 mm of slack, expressed in steps of the grid: 0.075.
                QVERIFY2(std::abs(place - std::round(place)) <= 0.3 / 4.0, qPrintable(line.text));
            }
        }
    }

    // A printer that cannot print on 30 mm (85.04 pt) of the A5 sheet along one side: the job
    // is on the A5 paper that the dialog shows, laid out within what the printer can print.
    void paperWithWideMarginsIsThePaperShown_data() {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<bool>("chooseA5");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<double>("leftMm");  // of the printable area, on the sheet as printed
        QTest::addColumn<double>("rightMm"); // how far in its right edge lies
        QTest::newRow("right margin, A5 chosen") << "Trikolan_WideRight" << true << false << 6.35 << 30.0;
        // In landscape the wide margin lies along the top or bottom of the sheet, and the 12.7 mm
        // margins of the portrait sheet come to lie left and right. Both landscape rows therefore
        // expect the same distances.
        QTest::newRow("right margin, A5 chosen, landscape")
            << "Trikolan_WideRight" << true << true << 12.7 << 12.7;
        QTest::newRow("left margin, the printer's own A5")
            << "Trikolan_WideLeft" << false << false << 30.0 << 6.35;
        QTest::newRow("left margin, A5 chosen, landscape")
            << "Trikolan_WideLeft" << true << true << 12.7 << 12.7;
    }

    void paperWithWideMarginsIsThePaperShown() {
        QFETCH(QString, queue);
        QFETCH(bool, chooseA5);
        QFETCH(bool, landscape);
        QFETCH(double, leftMm);
        QFETCH(double, rightMm);
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        QString paperShown;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& dialog) {
            ChoosePrinter(dialog, queue);
            if (chooseA5)
                ChoosePage(dialog, "A5", landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            // Read after the choices are made, so it is the paper on which the dialog is
            // confirmed. The job has to name the same one, although the printer cannot print on a
            // wide strip of it.
            InProperties(dialog, [&](QDialog& properties) {
                paperShown = properties.findChild<QComboBox*>("pageSizeCombo")->currentText();
            });
        };
        Print(*window.form);
        QCOMPARE(paperShown, "A5");
        QCOMPARE(answerer.boxes.size(), 0);
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        Chosen chosen;
        chosen.printer = queue;
        chosen.media = "A5";
        chosen.landscape = landscape;
        QCOMPARE(Differences(jobs[0], chosen), QString());
        QSizeF a5(148.0, 210.0);
        if (landscape)
            a5.transpose();
        const QSizeF sheet = PageSizeMm(jobs[0].document);
        QVERIFY2(Near(sheet.width(), a5.width()) && Near(sheet.height(), a5.height()),
                 qPrintable(QString("%1 x %2").arg(sheet.width()).arg(sheet.height())));
        const QList<PdfPage> pages = ReadPdfPages(jobs[0].document);
        QCOMPARE(PrintedWords(pages), Words(window.Lines()));
        // With the wide left margin the text starts at 30 + 15 = 45 mm, with the wide right one at
        // 6.35 + 15 = 21.35 mm.
        QVERIFY2(Near(pages[0].front().leftMm - leftMm, 15.0),
                 qPrintable(QString::number(pages[0].front().leftMm)));
        // With the wide right margin lines have to end by 148 - 30 + 0.3 = 118.3 mm, on the turned
        // sheet by 210 - 12.7 + 0.3 = 197.6 mm.
        for (const PdfPage& page : pages)
            for (const PdfLine& line : page)
                QVERIFY2(line.rightMm <= sheet.width() - rightMm + 0.3, qPrintable(line.text));
    }

    // Printing is always of the whole page: a page choice, even one forced past the dialog,
    // never reaches the printer, which would print nothing for "page 2 to 2".
    void dialogOffersNoPageChoice() {
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        QStringList offered;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& dialog) {
            ShowSettings(dialog);
            // Shows that the settings are unfolded. Otherwise the page parts below would count as
            // not offered merely because everything around them is hidden.
            QVERIFY(Copies(dialog)->isVisible());
            for (const char* name :
                 {"printRange", "from", "to", "pagesRadioButton", "pagesLineEdit", "pageSetCombo"}) {
                auto* part = dialog.findChild<QWidget*>(name);
                // A part that Qt renamed would also look as if it were not offered, so each one
                // has to exist before its visibility counts.
                QVERIFY2(part, name);
                if (part->isVisible() && part->isEnabled())
                    offered << name;
            }
            // Sets the hidden parts directly, as no user could: pages 2 to 2 of a text that fills
            // one page, and another page set. The job still has to hold that one page.
            dialog.findChild<QRadioButton*>("printRange")->setChecked(true);
            dialog.findChild<QSpinBox*>("from")->setValue(2);
            dialog.findChild<QSpinBox*>("to")->setValue(2);
            dialog.findChild<QComboBox*>("pageSetCombo")->setCurrentIndex(2);
        };
        Print(*window.form);
        QCOMPARE(offered, QStringList());
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].attributes.value("page-ranges"), "");
        QCOMPARE(jobs[0].attributes.value("page-set"), "");
        QCOMPARE(jobs[0].pages, 1);
        QCOMPARE(Differences(jobs[0], Chosen()), QString());
    }

    void vanishedPrinterGivesWayToTheDefault() {
        // A queue made for this test alone, so that it can be deleted while the window still
        // remembers it from the first print.
        QVERIFY(AddRawQueue("Trikolan_Vanishing"));
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        answerer.whilePrintDialogOpen = [](QPrintDialog& dialog) {
            ChoosePrinter(dialog, "Trikolan_Vanishing");
            Copies(dialog)->setValue(2);
        };
        Print(*window.form);
        QCOMPARE(NewJobs().size(), 1);
        Chosen chosen;
        chosen.printer = "Trikolan_Vanishing";
        chosen.copies = 2;
        QCOMPARE(Differences(NewJobs()[0], chosen), QString());
        QVERIFY(DeleteQueue("Trikolan_Vanishing"));
        // Starts the count anew, so that NewJobs() below holds only the job sent after the queue
        // was deleted.
        CountJobsFromHere();
        QString printerShown;
        int copiesShown = 0;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& dialog) {
            printerShown = Printers(dialog)->currentText();
            copiesShown = Copies(dialog)->value();
        };
        Print(*window.form);
        QCOMPARE(answerer.dialogsAnswered, 2);
        // Only the printer falls back to the default; the two copies confirmed for the vanished
        // printer are kept.
        QCOMPARE(printerShown, "Trikolan_Test");
        QCOMPARE(copiesShown, 2);
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        // The rest of the first choice stays as it was, so the second job may differ from the
        // first in its printer alone.
        chosen.printer = "Trikolan_Test";
        QCOMPARE(Differences(jobs[0], chosen), QString());
    }
};

QTEST_MAIN(PrintSystemTest)
#include "print_system_test.moc"
