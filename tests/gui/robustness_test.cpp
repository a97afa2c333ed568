/*
 * Feeds awkward texts to the edit fields of the main form and checks each use the program makes of
 * them: the calculation behind Button1, the check made when Tab leaves the field, and the painting
 * of the result to a PDF. Each row states whether its text converts to a number, and that flag
 * decides whether result lines or a message box must follow. Steps that could stall are timed
 * against the shared patience, while a ModalAnswerer closes the boxes that would otherwise keep
 * them waiting.
 */
#include <QElapsedTimer>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ModalAnswerer.h"
#include "Patience.h"
#include "PdfPrinter.h"
#include "Window.h"
#include "printing/library/LinePainter.h"
#include "widgets/EditField.h"

using trikolan::widgets::EditField;

namespace {

// How long a step took, for a hang detector under the shared patience; the benchmarks
// measure how the time grows with the text.
template <typename Step> qint64 MillisecondsOf(Step&& step) {
    QElapsedTimer clock;
    clock.start();
    step();
    return clock.elapsed();
}

// The lambda does no more than run the step; QVERIFY2 stays outside it, because on failure it
// returns from the function it stands in, which has to be the test itself.
#define VERIFY_DOES_NOT_HANG(step)                                                                           \
    do {                                                                                                     \
        const qint64 took = MillisecondsOf([&] { step; });                                                   \
        QVERIFY2(took < Patience(), qPrintable(QString("%1 hung for %2 ms").arg(#step).arg(took)));          \
    } while (false)

// The box names the text; of a very long one it shows the beginning and the end.
QString Message(const QString& text) {
    // A text of a million characters gives a message well over the limit, so it is cut to 1000 + 1
    // + 1000 = 2001 characters, the ellipsis included. A message of exactly 2001 stays whole.
    const QString message = "'" + text + "' ist kein gültiger Integerwert.";
    return message.size() <= 2001 ? message : message.left(1000) + QChar(0x2026) + message.right(1000);
}

} // namespace

// Whatever a user pastes into a field, the program neither falls over nor stalls.
class RobustnessTest : public GuiTest {
    Q_OBJECT

private slots:
    // Hides the base class's slot of the same name, so the base's setup has to be called by hand.
    void initTestCase() {
        GuiTest::initTestCase();
        QVERIFY(m_folder.isValid());
    }

    void pastedTextIsHandledInEveryField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("converts");
        const struct {
            const char* name;
            QString text;
            bool converts;
        } pastes[] = {
            {"a million characters", QString(999998, '0') + "22", true},
            {"a million characters that are no number", QString(1000000, 'x'), false},
            {"a NUL character", QString("2") + QChar(0) + "2", false},
            {"emoji", QString::fromUtf8("22🧦"), false},
            {"right-to-left marks", QString::fromUtf8("\u200F22\u200F"), false},
            {"a tab and control characters", QString("\t2\x01") + QChar(0x7f), false},
            {"a hundred digits", QString(100, '9'), false},
            {"a hundred digits, mostly leading zeros", QString(98, '0') + "15", true},
        };
        // Five fields times eight pastes make 40 rows, named like "Edit1, emoji".
        for (const char* field : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5"})
            for (const auto& paste : pastes)
                QTest::addRow("%s, %s", field, paste.name) << field << paste.text << paste.converts;
    }

    void pastedTextIsHandledInEveryField() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, converts);
        Window window;
        TForm1& form = *window.form;
        EditField* edit = Field(form, field);
        edit->setText(text);
        // Must exist before the click: a box runs its own event loop inside click(), and the
        // answerer's timer, firing there, closes it so that click() can return.
        ModalAnswerer answerer;

        VERIFY_DOES_NOT_HANG(form.Button1->click());
        if (converts) {
            QVERIFY(answerer.boxes.isEmpty());
            QCOMPARE(form.RichEdit1->Lines().Count() >= 41, true);
            // The echo line, wrapped into display lines, holds the text exactly.
            const auto* caption = form.findChild<QLabel*>("Label" + field.mid(4));
            // Joined without a separator, since wrapping may have split the text at any place. The
            // label is found by the field's digit: "Edit3" gives "Label3".
            QVERIFY(window.Lines().join(QString()).contains(caption->text() + " -> " + text));
        } else {
            QCOMPARE(answerer.boxes.size(), 1);
            QCOMPARE(answerer.boxes.front().text, Message(text));
            QCOMPARE(form.RichEdit1->Lines().Count(), 0);
        }

        // Leaving the field runs its check, which converts the same text once more.
        QVERIFY(QTest::qWaitForWindowActive(&form, Patience()));
        // The Tab key leaves this field only if it holds the focus, which in turn needs the active
        // window awaited above.
        edit->setFocus(Qt::TabFocusReason);
        // Counted after the focus is set, so that the difference shows what the Tab key alone
        // brought up.
        const qsizetype boxesBefore = answerer.boxes.size();
        VERIFY_DOES_NOT_HANG(QTest::keyClick(edit, Qt::Key_Tab));
        if (!converts) {
            QCOMPARE(answerer.boxes.size(), boxesBefore + 1);
            QCOMPARE(answerer.boxes.back().text, Message(text));
        }
        // Neither the conversions nor the boxes may alter what was pasted, control characters
        // included.
        QCOMPARE(edit->text(), text);

        if (converts) {
            VERIFY_DOES_NOT_HANG(trikolan::printing::PaintLines(*PdfPrinter(m_folder.filePath("robust.pdf")),
                                                                form.RichEdit1->Lines().ToStringList(),
                                                                form.RichEdit1->font()));
        }
    }

private:
    QTemporaryDir m_folder;
};

QTEST_MAIN(RobustnessTest)
#include "robustness_test.moc"
