#include <QComboBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>

#include "ModalAnswerer.h"
#include "PrintSystem.h"
#include "Window.h"

namespace {

// Answers the print dialog as a user would, once it is open: whatever `choose` does
// with it, then Enter to print, or Escape when `cancel` is set.
class DialogAnswerer : public GuiTest {
public:
    std::function<void(QPrintDialog&)> choose;
    bool cancel = false;
    int answered = 0;

    DialogAnswerer() {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (choose)
                choose(*dialog);
            ++answered;
            QTest::keyClick(dialog, cancel ? Qt::Key_Escape : Qt::Key_Return);
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

QSpinBox* Copies(QPrintDialog& dialog) {
    return dialog.findChild<QSpinBox*>("copies");
}
QComboBox* Printers(QPrintDialog& dialog) {
    return dialog.findChild<QComboBox*>("printers");
}

void Print(TForm1& form) {
    QTest::mouseClick(form.Button2, Qt::LeftButton);
}

} // namespace

class PrintSystemTest : public GuiTest {
    Q_OBJECT

private slots:

    void init() {
        GuiTest::init();
        m_jobsBefore = ReceivedJobs().size();
    }

    void confirmedDialogSendsOneJobOfOnePage() {
        Window window;
        window.form->Button1->click();
        DialogAnswerer answerer;
        QString printerShown, title;
        int copiesShown = 0;
        answerer.choose = [&](QPrintDialog& dialog) {
            printerShown = Printers(dialog)->currentText();
            copiesShown = Copies(dialog)->value();
            title = dialog.windowTitle();
        };
        Print(*window.form);
        QCOMPARE(answerer.answered, 1);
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
        DialogAnswerer answerer;
        answerer.choose = [](QPrintDialog& dialog) { Copies(dialog)->setValue(3); };
        Print(*window.form);
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].copies, 3);
        QCOMPARE(jobs[0].pages, 1);
    }

    void cancelledDialogCreatesNoJob() {
        Window window;
        window.form->Button1->click();
        DialogAnswerer answerer;
        answerer.cancel = true;
        Print(*window.form);
        QCOMPARE(answerer.answered, 1);
        QCOMPARE(NewJobs().size(), 0);
    }

    void secondDialogOpensOnWhatWasConfirmedFirst() {
        Window window;
        window.form->Button1->click();
        DialogAnswerer answerer;
        answerer.choose = [](QPrintDialog& dialog) { Copies(dialog)->setValue(2); };
        Print(*window.form);
        int copiesShown = 0;
        QString printerShown;
        answerer.choose = [&](QPrintDialog& dialog) {
            copiesShown = Copies(dialog)->value();
            printerShown = Printers(dialog)->currentText();
        };
        Print(*window.form);
        QCOMPARE(answerer.answered, 2);
        QCOMPARE(copiesShown, 2);
        QCOMPARE(printerShown, "Trikolan_Test");
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs[0].pages, jobs[1].pages);
        QCOMPARE(jobs[1].copies, 2);
    }

private:
    QList<PrintJob> NewJobs() const { return ReceivedJobs().mid(m_jobsBefore); }

    qsizetype m_jobsBefore = 0;
};

QTEST_MAIN(PrintSystemTest)
#include "print_system_test.moc"
