#include <QComboBox>
#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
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

namespace {

// Chooses paper and orientation under "Eigenschaften", in the printer's own dialog.
void ChoosePage(QPrintDialog& dialog, const QString& paper, QPageLayout::Orientation orientation) {
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* properties = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!properties || properties == &dialog || !properties->isVisible())
            return;
        poll.stop();
        auto* sizes = properties->findChild<QComboBox*>("pageSizeCombo");
        QVERIFY(sizes);
        const int size = sizes->findText(paper);
        QVERIFY2(size >= 0, qPrintable(paper));
        sizes->setCurrentIndex(size);
        auto* turn = properties->findChild<QRadioButton*>(orientation == QPageLayout::Landscape ? "landscape"
                                                                                                : "portrait");
        QVERIFY(turn);
        turn->click();
        properties->accept();
    });
    poll.start(20);
    dialog.findChild<QPushButton*>("properties")->click();
}

// Opens the lower half of the dialog, "Einstellungen >>".
void ShowSettings(QPrintDialog& dialog) {
    for (QPushButton* button : dialog.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
        if (button->text().contains(">>"))
            button->click();
}

QSizeF PageSizeMm(const QString& pdf) {
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_file(pdf.toStdString()));
    if (!document || document->pages() < 1)
        return {};
    const std::unique_ptr<poppler::page> page(document->create_page(0));
    const poppler::rectf box = page->page_rect();
    constexpr double mmPerPoint = 25.4 / 72.0;
    return {box.width() * mmPerPoint, box.height() * mmPerPoint};
}

bool Near(double measuredMm, double expectedMm) {
    return std::abs(measuredMm - expectedMm) <= 0.3;
}

} // namespace

class PrintSystemTest : public PrintTest {
    Q_OBJECT

private slots:

    void confirmedDialogSendsOneJobOfOnePage() {
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        QString printerShown, title;
        int copiesShown = 0;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& dialog) {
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
        QCOMPARE(jobs[0].copies, 1);
        QCOMPARE(jobs[0].pages, 1);
    }

    void threeCopiesAreOneJobAskingForThree() {
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        answerer.whilePrintDialogOpen = [](QPrintDialog& dialog) { Copies(dialog)->setValue(3); };
        Print(*window.form);
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].copies, 3);
        QCOMPARE(jobs[0].pages, 1);
    }

    void cancelledDialogCreatesNoJob() {
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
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
        form.Button2->setFocus(Qt::TabFocusReason);
        QVERIFY(xserver::Xdotool({"key", "Return"}));
        TRY_COMPARE(answerer.dialogsAnswered, 1);
        TRY_COMPARE(xserver::FocusedWindow(), form.winId());
        TRY_VERIFY(form.isActiveWindow());
        QVERIFY(xserver::Xdotool({"key", "Tab"}));
        TRY_COMPARE(QApplication::focusWidget(), form.Button3);
    }

    void secondDialogOpensOnWhatWasConfirmedFirst() {
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        answerer.whilePrintDialogOpen = [](QPrintDialog& dialog) { Copies(dialog)->setValue(2); };
        Print(*window.form);
        int copiesShown = 0;
        QString printerShown;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& dialog) {
            copiesShown = Copies(dialog)->value();
            printerShown = Printers(dialog)->currentText();
        };
        Print(*window.form);
        QCOMPARE(answerer.dialogsAnswered, 2);
        QCOMPARE(copiesShown, 2);
        QCOMPARE(printerShown, "Trikolan_Test");
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs[0].pages, jobs[1].pages);
        QCOMPARE(jobs[1].copies, 2);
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
        const QPointF portraitCorner(6.35, 12.7), landscapeCorner(12.7, 6.35);
        QTest::newRow("A4 portrait") << "Trikolan_PDF"
                                     << "A4" << false << a4 << portraitCorner;
        QTest::newRow("A4 landscape") << "Trikolan_PDF"
                                      << "A4" << true << a4.transposed() << landscapeCorner;
        QTest::newRow("Letter portrait") << "Trikolan_PDF"
                                         << "Letter" << false << letter << portraitCorner;
        QTest::newRow("Letter landscape") << "Trikolan_PDF"
                                          << "Letter" << true << letter.transposed() << landscapeCorner;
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
        QCOMPARE(jobs[0].printer, queue);
        const QSizeF sheet = PageSizeMm(jobs[0].document);
        QVERIFY2(Near(sheet.width(), sheetMm.width()) && Near(sheet.height(), sheetMm.height()),
                 qPrintable(QString("%1 x %2").arg(sheet.width()).arg(sheet.height())));
        const QList<PdfPage> pages = ReadPdfPages(jobs[0].document);
        QCOMPARE(pages.size(), 1);
        const PdfLine& first = pages[0].front();
        QVERIFY2(Near(first.leftMm - cornerMm.x(), 15.0), qPrintable(QString::number(first.leftMm)));
        QVERIFY2(Near(first.topMm - cornerMm.y(), 12.0), qPrintable(QString::number(first.topMm)));
        QVERIFY2(Near(pages[0].back().topMm - cornerMm.y(), 172.0),
                 qPrintable(QString::number(pages[0].back().topMm)));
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
            QVERIFY(Copies(dialog)->isVisible());
            for (const char* name :
                 {"printRange", "from", "to", "pagesRadioButton", "pagesLineEdit", "pageSetCombo"}) {
                auto* part = dialog.findChild<QWidget*>(name);
                QVERIFY2(part, name);
                if (part->isVisible() && part->isEnabled())
                    offered << name;
            }
            dialog.findChild<QRadioButton*>("printRange")->setChecked(true);
            dialog.findChild<QSpinBox*>("from")->setValue(2);
            dialog.findChild<QSpinBox*>("to")->setValue(2);
            dialog.findChild<QComboBox*>("pageSetCombo")->setCurrentIndex(2);
        };
        Print(*window.form);
        QCOMPARE(offered, QStringList());
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].pageRanges, "");
        QCOMPARE(jobs[0].pageSet, "");
        QCOMPARE(jobs[0].pages, 1);
    }

    void vanishedPrinterGivesWayToTheDefault() {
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
        QCOMPARE(NewJobs()[0].printer, "Trikolan_Vanishing");
        QVERIFY(DeleteQueue("Trikolan_Vanishing"));
        CountJobsFromHere();
        QString printerShown;
        int copiesShown = 0;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& dialog) {
            printerShown = Printers(dialog)->currentText();
            copiesShown = Copies(dialog)->value();
        };
        Print(*window.form);
        QCOMPARE(answerer.dialogsAnswered, 2);
        QCOMPARE(printerShown, "Trikolan_Test");
        QCOMPARE(copiesShown, 2);
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].printer, "Trikolan_Test");
        QCOMPARE(jobs[0].copies, 2);
    }
};

QTEST_MAIN(PrintSystemTest)
#include "print_system_test.moc"
