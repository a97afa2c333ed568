/*
 * Checks that without a printer the form still starts and calculates, and that the print button
 * answers with a single error box and leaves the output as it was.
 */
#include <QPushButton>
#include <QTest>

#include "ModalAnswerer.h"
#include "Window.h"

// Run against a print system that has no printer at all.
class NoPrinterTest : public GuiTest {
    Q_OBJECT

private slots:

    void programStartsAndPrintingReportsTheMissingPrinter() {
        Window window;
        // Fills the output first, so that there are lines to print and to count again afterwards.
        window.form->Button1->click();
        ModalAnswerer answerer;
        QTest::mouseClick(window.form->Button2, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes[0].text, "Zur Zeit ist kein Standard-Drucker gewählt.");
        QCOMPARE(answerer.boxes[0].caption, "Trikolan");
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(answerer.boxes[0].buttons, QStringList{"OK"});
        QCOMPARE(window.form->RichEdit1->Lines().Count(), 41);
    }
};

QTEST_MAIN(NoPrinterTest)
#include "no_printer_test.moc"
