#include <QApplication>
#include <QDir>
#include <QPdfWriter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "PdfPages.h"
#include "PdfPrinter.h"
#include "Window.h"
#include "printing/PrintError.h"
#include "printing/library/LinePainter.h"
#include "widgets/EditField.h"

namespace {

// Prints the text area through the program's own drawing code into a PDF of a full
// A4 page, all of it printable, and reads it back.
QList<PdfPage> PrintToPdf(TForm1& form, const QString& path) {
    // The handle from PdfPrinter is a temporary that ends with this statement, so it is gone
    // before the file is read back.
    trikolan::printing::PaintLines(*PdfPrinter(path), form.RichEdit1->Lines().ToStringList(),
                                   form.RichEdit1->font());
    return ReadPdfPages(path);
}

// Trims the ends and folds each run of blanks into one, so the indentation of the pattern row does
// not matter when texts are compared.
QString Collapsed(const QString& line) {
    return line.simplified();
}

} // namespace

class PrintingTest : public GuiTest {
    Q_OBJECT

private slots:
    // Hides the slot of the base class, so that one has to be called by hand. A failed check in
    // this slot keeps the tests from running.
    void initTestCase() {
        GuiTest::initTestCase();
        QVERIFY(m_folder.isValid());
    }

    void instructionsFillOnePageInTheMetricLayout() {
        Window window;
        window.form->Button1->click();
        // Kept beside the window's screenshot, for a look at the page.
        const QString artifacts = qEnvironmentVariable("TRIKOLAN_ARTIFACTS", m_folder.path());
        // Creates the folder if it is missing; an existing one is left as it is.
        QDir().mkpath(artifacts);
        const QList<PdfPage> pages = PrintToPdf(*window.form, QDir(artifacts).filePath("instructions.pdf"));
        // A failed check leaves the test at once, so front() below is reached with exactly one
        // page.
        QCOMPARE(pages.size(), 1);
        const PdfPage& page = pages.front();

        // Empty lines leave no text, but keep their room.
        const QStringList expected = window.Lines();
        QStringList printed;
        for (const PdfLine& line : page)
            printed << line.text;
        QStringList nonEmpty;
        for (const QString& line : expected)
            if (!line.trimmed().isEmpty())
                nonEmpty << Collapsed(line);
        // Compares order as well as text: a lost, doubled or swapped line fails here.
        QCOMPARE(printed, nonEmpty);

        const PdfLine& first = page.front();
        QVERIFY2(std::abs(first.topMm - 12.0) <= 0.3, qPrintable(QString::number(first.topMm)));
        QVERIFY2(std::abs(first.leftMm - 15.0) <= 0.3, qPrintable(QString::number(first.leftMm)));
        QVERIFY2(std::abs(first.heightMm - 3.5) <= 0.3, qPrintable(QString::number(first.heightMm)));
        QVERIFY2(first.font.contains("LiberationMono"), qPrintable(first.font));

        const PdfLine& last = page.back();
        QCOMPARE(last.text, "Diese werden mit dem Endfaden verbunden und festgezogen. FERTIG.");
        QVERIFY2(std::abs(last.topMm - 172.0) <= 0.3, qPrintable(QString::number(last.topMm)));
        for (const PdfLine& line : page)
            if (line.text != "X I I I X I I X I I X I X I X I X X X X X X X")
                QVERIFY2(std::abs(line.leftMm - 15.0) <= 0.3, qPrintable(line.text));

        // Line 36: six blanks, each one cell of the monospaced face wide, before the pattern.
        const auto toe = std::find_if(page.begin(), page.end(),
                                      [](const PdfLine& line) { return line.text.startsWith("X I I I"); });
        QVERIFY(toe != page.end());
        QVERIFY2(std::abs(toe->topMm - (12.0 + 35 * 4.0)) <= 0.3, qPrintable(QString::number(toe->topMm)));
        // Gives 2.1 / 1.1328 = 1.854 mm for a cell. Six of them are 11.12 mm, so the pattern
        // should begin at about 26.12 mm.
        const double cellWidthMm = 0.6 * 3.5 / (1705.0 / 2048 + 615.0 / 2048); // Liberation Mono
        QVERIFY2(std::abs(toe->leftMm - (15.0 + 6 * cellWidthMm)) <= 0.3,
                 qPrintable(QString::number(toe->leftMm)));
    }

    void umlautsPrintAsThemselves() {
        Window window;
        window.form->Button1->click();
        // value(0) yields an empty page when there is none, so the checks below fail instead of
        // reading past the list.
        const PdfPage page = PrintToPdf(*window.form, m_folder.filePath("umlauts.pdf")).value(0);
        QStringList printed;
        for (const PdfLine& line : page)
            printed << line.text;
        // contains() on a list compares whole entries, so each sentence must come back as one
        // complete line.
        QVERIFY(printed.contains("Fußlänge komplett -> 25"));
        QVERIFY(printed.contains("mittlere Nadel := 10 Maschen, äußere Nadeln := 10 Maschen."));
        QVERIFY(printed.contains("Der nun folgende Mittelfuß besteht aus 27 Reihen."));
    }

    // Button1 is not clicked here, so the area has no text; printing must still give a page, not
    // an empty document.
    void emptyAreaPrintsOneBlankPage() {
        Window window;
        const QList<PdfPage> pages = PrintToPdf(*window.form, m_folder.filePath("empty.pdf"));
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.front().isEmpty());
    }

    void linesBeyondThePageContinueOnTheNext() {
        Window window;
        window.form->Edit1->setText(QString(8000, '0') + "22");
        window.form->Button1->click();
        const int count = window.form->RichEdit1->Lines().Count();
        QVERIFY(count > 71);
        const QList<PdfPage> pages = PrintToPdf(*window.form, m_folder.filePath("long.pdf"));
        QCOMPARE(pages.size(), (count + 70) / 71);
        const PdfLine& firstOfSecond = pages[1].front();
        QVERIFY2(std::abs(firstOfSecond.topMm - 12.0) <= 0.3,
                 qPrintable(QString::number(firstOfSecond.topMm)));
        QVERIFY2(std::abs(pages[0].back().topMm - (12.0 + 70 * 4.0)) <= 0.3,
                 qPrintable(QString::number(pages[0].back().topMm)));
        QCOMPARE(pages.back().back().text,
                 "Diese werden mit dem Endfaden verbunden und festgezogen. FERTIG.");
    }

    // A dark colour scheme draws the screen's text near white; paper always gets black.
    void inkIsBlackUnderADarkColourScheme() {
        Window window;
        window.form->Button1->click();
        const QPalette before = QApplication::palette();
        // Puts the palette back on every way out, including a failed check, so that later tests do
        // not inherit the dark one.
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        QPalette dark = before;
        dark.setColor(QPalette::Base, QColor(35, 38, 39));
        dark.setColor(QPalette::Window, QColor(49, 54, 59));
        dark.setColor(QPalette::Text, QColor(252, 252, 252));
        dark.setColor(QPalette::WindowText, QColor(252, 252, 252));
        QApplication::setPalette(dark);
        const QString pdf = m_folder.filePath("dark.pdf");
        QVERIFY(!PrintToPdf(*window.form, pdf).value(0).isEmpty());
        // The set must hold black and nothing else; a second colour fails as much as a missing
        // black.
        QCOMPARE(InkColours(pdf), QSet<QRgb>{qRgb(0, 0, 0)});
    }

    // Only the face comes from the screen: the page is plain under a bold, slanted desktop font.
    void printedFaceIsPlainWhateverTheApplicationFont() {
        Window window;
        window.form->Button1->click();
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        QFont heavy = before;
        heavy.setWeight(QFont::Black);
        heavy.setStyle(QFont::StyleItalic);
        QApplication::setFont(heavy);
        const QList<PdfPage> pages = PrintToPdf(*window.form, m_folder.filePath("plain.pdf"));
        QVERIFY(!pages.isEmpty() && !pages.front().isEmpty());
        // An embedded subset has a tag before its name, as in ABCDEF+LiberationMono; the part
        // after the last plus is compared in full, so a suffix for bold or italic fails.
        QCOMPARE(pages.front().front().font.section('+', -1), "LiberationMono");
    }

    // A device that cannot be drawn on is reported, not drawn past.
    void unwritableOutputIsReported() {
        Window window;
        window.form->Button1->click();
        // Neither folder in this path is created, so the file cannot be opened. PaintLines is
        // called directly because there would be no PDF to read back.
        const auto printer = PdfPrinter(m_folder.filePath("missing/folder/page.pdf"));
        QVERIFY_THROWS_EXCEPTION(
            trikolan::printing::PrintError,
            trikolan::printing::PaintLines(*printer, window.Lines(), window.form->RichEdit1->font()));
    }

    void printedSizeDoesNotDependOnTheAreaFontSize() {
        Window window;
        window.form->Button1->click();
        QFont huge = window.form->RichEdit1->font();
        // A printed line must stay 3.5 mm high although the screen font is now 30 pixels.
        huge.setPixelSize(30);
        window.form->RichEdit1->setFont(huge);
        const QList<PdfPage> pages = PrintToPdf(*window.form, m_folder.filePath("huge.pdf"));
        QVERIFY(!pages.isEmpty() && !pages.front().isEmpty());
        QVERIFY(std::abs(pages.front().front().heightMm - 3.5) <= 0.3);
    }

private:
    QTemporaryDir m_folder;
};

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
