/*
 * Checks the main window as a user meets it: starting values, size, place and accessible names,
 * the instructions it calculates, its error boxes, keyboard handling and closing. Most tests build
 * their own Window and drive its form by direct calls, by QTest's events or, where input has to
 * take the X server's route, by xdotool. Effects that arrive later, such as focus, placement and
 * keys sent by xdotool, are awaited with the TRY_ macros, while the rest is compared at once. Only
 * the closing test starts the program in a separate process.
 */
#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "ModalAnswerer.h"
#include "Patience.h"
#include "Window.h"
#include "XServer.h"
#include "widgets/EditField.h"
#include "windowing/ScreenPlacement.h"

using trikolan::widgets::EditField;

namespace {

// The folder falls back to the temporary directory when the variable is unset, and is created with
// its parents if missing. The result is false when either the folder cannot be made or the image
// cannot be written.
bool SavedAsArtifact(QWidget& widget, const QString& name) {
    const QString folder = qEnvironmentVariable("TRIKOLAN_ARTIFACTS", QDir::tempPath());
    return QDir().mkpath(folder) && widget.grab().save(QDir(folder).filePath(name));
}

// Looks for a single pixel of exactly this colour, so blended shades at the edges of letters do
// not count. Grabbing the viewport leaves out the scroll bars and draws the area afresh, so
// nothing lying over the window matters.
bool Shows(QTextEdit& area, const QColor& colour) {
    const QImage image = area.viewport()->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

// QTest runs the slots in the order they are declared. A slot ending in _data is no test itself:
// it fills the table for the slot of the same name, which then runs once per row.
class WindowTest : public GuiTest {
    Q_OBJECT

private slots:

    void freshStartShowsTheDefaults() {
        Window window;
        TForm1& form = *window.form;
        QCOMPARE(form.windowTitle(), "Trikolan 1.0");
        QCOMPARE(QApplication::applicationName(), "Trikolan");
        QCOMPARE(form.Edit1->text(), "22");
        QCOMPARE(form.Edit2->text(), "30");
        QCOMPARE(form.Edit3->text(), "28");
        QCOMPARE(form.Edit4->text(), "15");
        QCOMPARE(form.Edit5->text(), "25");
        QCOMPARE(form.RichEdit1->Lines().Count(), 0);
        // Qt reports no focus widget until the window is active, so the focus is awaited. The
        // selection is compared only after that.
        TRY_COMPARE(QApplication::focusWidget(), form.Edit3);
        QCOMPARE(form.Edit3->selectedText(), "28");
    }

    void controlsCarryNamesForScreenReaders() {
        Window window;
        TForm1& form = *window.form;
        // Asks the accessibility interface, as a screen reader does, rather than the widget's own
        // accessibleName, so a name that Qt derives from a button's caption counts too.
        const auto name = [](QWidget* widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        for (const auto& [label, field] : CaptionedFields(form))
            QCOMPARE(name(field), label->text());
        QCOMPARE(name(form.Button1), "Berechnen");
        QCOMPARE(name(form.Button2), "Drucken");
        QCOMPARE(name(form.Button3), "Ende");
        QCOMPARE(name(form.RichEdit1), "Anleitung");
        QCOMPARE(name(form.Image1), "Foto");
        QVERIFY(QAccessible::queryAccessibleInterface(form.Image1)
                    ->text(QAccessible::Description)
                    .contains("Socken"));
    }

    // Needs no window: translate() asks the installed translators and hands back "Print" itself
    // when none knows the text, so the comparison fails if Qt's German catalogue is not loaded.
    void standardDialogsSpeakGerman() {
        // Qt's translation of its own print dialog's title.
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), "Drucken");
    }

    void windowHasItsDesignedSizeAndPlace() {
        Window window;
        TForm1& form = *window.form;
        QCOMPARE(form.size(), QSize(651, 442));
        // Equal least and greatest sizes are what keep the window from being resized.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
        // The place is that of the frame, not of the contents, and a window manager settles it
        // some time after the window shows, hence the waiting.
        TRY_COMPARE(form.frameGeometry().topLeft(), QPoint(255, 175));
    }

    // Where the window goes on the screens it is placed on: a 1920x1080 screen at a scale
    // factor of 2, whose area is 960x540, and one at 1x with a panel along its left or top
    // edge, whose area does not begin at the screen's corner.
    void fittedPositionMovesJustEnough_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("expected");
        // A little larger than the 651 by 442 of the contents. In the scaled area the top left
        // corner can therefore lie at most at x = 960 - 653 = 307 and y = 540 - 463 = 77.
        const QSize size(653, 463);
        const QRect scaled(0, 0, 960, 540), leftPanel(48, 0, 1872, 1080), topPanel(0, 32, 1920, 1048);
        QTest::newRow("fits") << scaled << QRect({255, 175}, QSize(600, 300)) << QPoint(255, 175);
        // The limit itself still counts as fitting, so this frame must not move by even one pixel.
        QTest::newRow("touches the bottom right") << scaled << QRect({307, 77}, size) << QPoint(307, 77);
        // Only the axis that overshoots is corrected: y drops from 175 to 77 while x stays at 255.
        QTest::newRow("below the bottom") << scaled << QRect({255, 175}, size) << QPoint(255, 77);
        QTest::newRow("beyond the right") << scaled << QRect({400, 20}, size) << QPoint(307, 20);
        QTest::newRow("both") << scaled << QRect({900, 500}, size) << QPoint(307, 77);
        QTest::newRow("above and left of the area") << scaled << QRect({-30, -5}, size) << QPoint(0, 0);
        // 1000 by 600 cannot fit into 960 by 540, so the area's top left corner wins and the
        // excess runs out at the right and the bottom.
        QTest::newRow("larger than the area")
            << scaled << QRect({100, 100}, QSize(1000, 600)) << QPoint(0, 0);
        QTest::newRow("panel at the left, fits") << leftPanel << QRect({255, 175}, size) << QPoint(255, 175);
        // The area's own offset counts: 48 + 1872 - 653 = 1267. Without the 48 the frame would
        // stop too far to the left.
        QTest::newRow("panel at the left, beyond the right")
            << leftPanel << QRect({1500, 175}, size) << QPoint(1267, 175);
        QTest::newRow("panel at the left, over the panel")
            << leftPanel << QRect({10, 175}, size) << QPoint(48, 175);
        QTest::newRow("panel at the top, fits") << topPanel << QRect({255, 175}, size) << QPoint(255, 175);
        // The same on the other axis: 32 + 1048 - 463 = 617.
        QTest::newRow("panel at the top, below the bottom")
            << topPanel << QRect({255, 700}, size) << QPoint(255, 617);
        QTest::newRow("panel at the top, over the panel")
            << topPanel << QRect({255, 10}, size) << QPoint(255, 32);
    }

    void fittedPositionMovesJustEnough() {
        QFETCH(QRect, available);
        QFETCH(QRect, frame);
        QFETCH(QPoint, expected);
        QCOMPARE(trikolan::windowing::FittedPosition(frame, available), expected);
    }

    void captionsStayClearOfTheirFieldsAndTheWindowEdge() {
        Window window;
        TForm1& form = *window.form;
        for (const auto& [label, field] : CaptionedFields(form)) {
            // QRect::right() is the last column inside the rectangle, so a label of columns 10 to
            // 29 beside a field starting at 30 still passes: they may touch but not overlap.
            QVERIFY2(label->geometry().right() < field->geometry().left(), qPrintable(label->text()));
            // A label narrower than its size hint would cut off its text.
            QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(label->text()));
        }
        for (QLabel* credit : {form.Label6, form.Label7, form.Label8, form.Label9}) {
            // The contents are 651 wide, columns 0 to 650, so a credit has to end at column 649 or
            // earlier and leave the last one free.
            QVERIFY2(credit->geometry().right() < form.width() - 1, qPrintable(credit->text()));
            QVERIFY2(!credit->geometry().intersects(form.Bevel1->geometry()), qPrintable(credit->text()));
        }
    }

    void calculateWritesTheInstructionsFromTheTop() {
        Window window;
        TForm1& form = *window.form;
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        // These are display lines, as the area wraps them. The indices below hold only while no
        // line wraps.
        const QStringList lines = window.Lines();
        QCOMPARE(lines.size(), 41);
        QCOMPARE(lines.first(), "Ihre Vorgaben:");
        QCOMPARE(lines[6], "Fußlänge komplett -> 25");
        QCOMPARE(lines[11], "Sie müssen 60 Maschen aufgeteilt auf 4 Nadeln aufnehmen.");
        QCOMPARE(lines[18], "mittlere Nadel := 10 Maschen, äußere Nadeln := 10 Maschen.");
        QCOMPARE(lines[35], "      X I I I X I I X I I X I X I X I X X X X X X X");
        QCOMPARE(lines[38], "bis am Ende nur 2 Maschen pro Nadel übrig sind. ");
        QCOMPARE(lines.last(), "Diese werden mit dem Endfaden verbunden und festgezogen. FERTIG.");
        // The text is written downwards, yet the reader has to find its beginning: cursor and
        // scroll bar must both be back at the top, with nothing selected.
        QCOMPARE(form.RichEdit1->textCursor().position(), 0);
        QVERIFY(!form.RichEdit1->textCursor().hasSelection());
        QCOMPARE(form.RichEdit1->verticalScrollBar()->value(), 0);
        QVERIFY(form.RichEdit1->verticalScrollBar()->isVisible());
        QVERIFY(SavedAsArtifact(form, "window.png"));

        // A second press replaces the text instead of adding to it.
        form.RichEdit1->verticalScrollBar()->setValue(form.RichEdit1->verticalScrollBar()->maximum());
        // The scroll bar was moved to its end beforehand, so a value of 0 afterwards shows that
        // the press itself goes back to the top.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(window.Lines(), lines);
        QCOMPARE(form.RichEdit1->verticalScrollBar()->value(), 0);
    }

    void noInstructionLineWrapsAtTheWidestAcceptedMeasures() {
        Window window;
        TForm1& form = *window.form;
        form.Edit1->setText("40");
        form.Edit2->setText("60");
        form.Edit3->setText("36");
        form.Edit4->setText("50");
        form.Edit5->setText("40");
        form.Button1->click();
        const QStringList lines = window.Lines();
        // The same count as with the default measures: a wrapped line would add at least one more.
        QCOMPARE(lines.size(), 41);
        // 144 stitches on 4 needles make 36 on each, the number that the later line repeats.
        QCOMPARE(lines[11], "Sie müssen 144 Maschen aufgeteilt auf 4 Nadeln aufnehmen.");
        QCOMPARE(lines[25],
                 "Im Ergebnis nehmen Sie 36 Maschen pro Nadel auf (Zwischenmasche der Fersenhöhe und");
    }

    void longFieldTextWrapsIntoSeveralDisplayLines() {
        Window window;
        TForm1& form = *window.form;
        // 402 digits that still read as 22: the number is accepted, and only its echo in the text
        // grows long.
        const QString zeros = QString(400, '0') + "22";
        form.Edit1->setText(zeros);
        form.Button1->click();
        const QStringList lines = window.Lines();
        QVERIFY(lines.size() > 41);
        // Of the usual 41 lines, 40 stay on one display line each, so what exceeds 40 belongs to
        // the echo. With 45 lines in all, the echo would take 45 - 40 = 5.
        const qsizetype echoLines = lines.size() - 40;
        QCOMPARE(lines.mid(2, echoLines).join(QString()), "Maschen / 10cm -> " + zeros);
        QCOMPARE(lines[2 + echoLines], "Reihen / 10cm -> 30");
        QCOMPARE(lines.last(), "Diese werden mit dem Endfaden verbunden und festgezogen. FERTIG.");
    }

    void failingTextIsNamedAndLeavesTheAreaEmpty_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("emptied Edit1") << "Edit1"
                                       << ""
                                       << "'' ist kein gültiger Integerwert.";
        QTest::newRow("pasted words in Edit3") << "Edit3"
                                               << "achtundzwanzig"
                                               << "'achtundzwanzig' ist kein gültiger Integerwert.";
        // One more than 2147483647, the greatest signed 32-bit number.
        QTest::newRow("beyond 32 bits in Edit2") << "Edit2"
                                                 << "2147483648"
                                                 << "'2147483648' ist kein gültiger Integerwert.";
        // The blank is not trimmed away: it makes the text fail and shows up inside the quotes of
        // the message.
        QTest::newRow("trailing blank in Edit5") << "Edit5"
                                                 << "25 "
                                                 << "'25 ' ist kein gültiger Integerwert.";
    }

    void failingTextIsNamedAndLeavesTheAreaEmpty() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Window window;
        TForm1& form = *window.form;
        // Fills the area first. Otherwise the count of 0 at the end would hold even if the failing
        // press had left old text standing.
        form.Button1->click();
        QCOMPARE(form.RichEdit1->Lines().Count(), 41);

        Field(form, field)->setText(text);
        // Has to exist before the click: the box is modal, so click() does not return until the
        // box has been answered.
        ModalAnswerer answerer;
        answerer.tryTheMainWindow = true;
        form.Button1->click();
        // On a mismatch QCOMPARE leaves the test, so front() below is never called on an empty
        // list.
        QCOMPARE(answerer.boxes.size(), 1);
        const ModalAnswerer::Seen& box = answerer.boxes.front();
        QCOMPARE(box.caption, "Trikolan");
        QCOMPARE(box.text, message);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{"OK"});
        QVERIFY(box.mainWindowBlocked);
        QCOMPARE(form.RichEdit1->Lines().Count(), 0);
        // The failing text stays in its field, to be corrected there.
        QCOMPARE(Field(form, field)->text(), text);
    }

    void firstFailingTextInReadingOrderIsNamed() {
        Window window;
        TForm1& form = *window.form;
        form.Edit1->setText("");
        form.Edit3->setText("abc");
        ModalAnswerer answerer;
        form.Button1->click();
        QCOMPARE(answerer.boxes.size(), 1);
        // Both fields fail, and the empty quotes tell which was named: Edit3 would have given
        // 'abc'. Edit1 comes first here although Tab visits Edit3 before it, and the single box
        // shows that the second failure is not reported as well.
        QCOMPARE(answerer.boxes.front().text, "'' ist kein gültiger Integerwert.");
    }

    void tabCyclesThroughTheControlsInDesignedOrder() {
        Window window;
        TForm1& form = *window.form;
        const QList<QWidget*> order{form.Edit3,     form.Edit4,   form.Edit5,   form.Edit1,  form.Edit2,
                                    form.RichEdit1, form.Button1, form.Button2, form.Button3};
        TRY_COMPARE(QApplication::focusWidget(), form.Edit3);
        for (qsizetype step = 1; step <= order.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // With nine controls, step 9 gives index 9 % 9 = 0, so the last Tab has to lead from
            // Button3 back to Edit3.
            QCOMPARE(QApplication::focusWidget(), order[step % order.size()]);
        }
        // The focus is on Edit3 again, so the first step back must wrap round to Button3, index 8.
        // The ninth ends on Edit3.
        for (qsizetype step = order.size() - 1; step >= 0; --step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), order[step]);
        }
    }

    void enterAndSpacePressTheFocusedButtonEscapeNone() {
        Window window;
        TForm1& form = *window.form;
        form.Button1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.Button1, Qt::Key_Escape);
        QCOMPARE(form.RichEdit1->Lines().Count(), 0);
        QTest::keyClick(form.Button1, Qt::Key_Return);
        QCOMPARE(form.RichEdit1->Lines().Count(), 41);
        // Emptied so that the 41 lines counted next can come only from the Space press.
        form.RichEdit1->Lines().Clear();
        QTest::keyClick(form.Button1, Qt::Key_Space);
        QCOMPARE(form.RichEdit1->Lines().Count(), 41);
        // Enter in a field presses no button.
        form.RichEdit1->Lines().Clear();
        form.Edit3->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.Edit3, Qt::Key_Return);
        QCOMPARE(form.RichEdit1->Lines().Count(), 0);
    }

    void buttonsFillTheirPlacesAndEnterPressesTheFocusedOne() {
        Window window;
        TForm1& form = *window.form;
        // One of the three buttons is drawn with the focus and two without, and the same edge is
        // expected of all of them.
        form.Button2->setFocus(Qt::TabFocusReason);
        for (QPushButton* button : {form.Button1, form.Button2, form.Button3}) {
            // The raised edge runs along the place's own border: light along the top and
            // the left, the shadow along the bottom and the right.
            const QImage image = button->grab().toImage();
            // With this size the last column is 100 and the last row 24. The pixels below are
            // taken halfway along each edge, away from the corners where light and shadow meet.
            QCOMPARE(image.size(), QSize(101, 25));
            const QRgb light = button->palette().color(QPalette::Light).rgb();
            const QRgb shadow = button->palette().color(QPalette::Shadow).rgb();
            // If the light colour equalled the button's face, the checks of the top and left edges
            // would pass on a button without any edge.
            QCOMPARE_NE(light, button->palette().color(QPalette::Button).rgb());
            QCOMPARE(image.pixel(50, 0), light);
            QCOMPARE(image.pixel(0, 12), light);
            QCOMPARE(image.pixel(50, 24), shadow);
            QCOMPARE(image.pixel(100, 12), shadow);
        }
        // Enter from the keyboard presses the focused button.
        form.Button1->setFocus(Qt::TabFocusReason);
        // No window is named, so the key goes through the X server to whichever has the input
        // focus. It arrives some time after xdotool has ended, hence the waiting.
        QVERIFY(xserver::Xdotool({"key", "Return"}));
        TRY_COMPARE(form.RichEdit1->Lines().Count(), 41);
        form.RichEdit1->Lines().Clear();
        // The keypad's Enter is a key of its own, both to X and to Qt, and must press the button
        // too.
        QVERIFY(xserver::Xdotool({"key", "KP_Enter"}));
        TRY_COMPARE(form.RichEdit1->Lines().Count(), 41);
    }

    void textAreaIsReadOnlyButSelectableAndCopyable() {
        Window window;
        TForm1& form = *window.form;
        form.Button1->click();
        form.RichEdit1->setFocus(Qt::TabFocusReason);
        // Calculating leaves the cursor at the very start, so a letter that was accepted would
        // show in the first line.
        QTest::keyClick(form.RichEdit1, Qt::Key_X);
        QCOMPARE(form.RichEdit1->Lines().Strings(0), "Ihre Vorgaben:");
        // Relies on the cursor still being at the start: from there Shift+End selects exactly the
        // first line.
        QTest::keyClick(form.RichEdit1, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(form.RichEdit1->textCursor().selectedText(), "Ihre Vorgaben:");
        QTest::keyClick(form.RichEdit1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), "Ihre Vorgaben:");
        const QColor highlight = form.RichEdit1->palette().color(QPalette::Active, QPalette::Highlight);
        QVERIFY(Shows(*form.RichEdit1, highlight));
        // Tab leaves the area instead of typing into it; the selection stays, unseen.
        QTest::keyClick(form.RichEdit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.Button1);
        QVERIFY(form.RichEdit1->textCursor().hasSelection());
        // The selection's colour must be gone from the picture although the cursor still holds the
        // selection.
        QVERIFY(!Shows(*form.RichEdit1, highlight));
    }

    void closingTheWindowEndsTheProgramWithoutAQuestion_data() {
        QTest::addColumn<QStringList>("xdotoolCommand");
        const QPoint ende = ClickPoint(&TForm1::Button3);
        // The window's id is known only once the program runs, so "%1" holds its place until the
        // test fills it in. The final "1" is the left mouse button.
        QTest::newRow("Ende") << QStringList{
            "mousemove", "--window", "%1", QString::number(ende.x()), QString::number(ende.y()),
            "click",     "1"};
        // Alt+F4 is carried out by a window manager, so without one the row is left out.
        if (qEnvironmentVariableIsSet("TRIKOLAN_WINDOW_MANAGER"))
            QTest::newRow("Alt+F4") << QStringList{"key", "alt+F4"};
    }

    void closingTheWindowEndsTheProgramWithoutAQuestion() {
        QFETCH(QStringList, xdotoolCommand);
        // The program runs in a process of its own, where this test's window would be in its way.
        Window().form->close();
        // Should a check below fail and leave the test early, QProcess's destructor kills the
        // program, so none stays behind.
        QProcess program;
        program.start(qEnvironmentVariable("TRIKOLAN_PROGRAM"), {});
        QVERIFY(program.waitForStarted(Patience()));
        quint64 window = 0;
        // Looked up again on every try, since the process exists before its window does. 0 stands
        // for not found yet.
        TRY_VERIFY((window = xserver::ProgramWindow(program.processId())) != 0);
        const QString windowId = QString::number(window);
        // A window manager takes a moment to manage a new window: once it can activate it,
        // the window has its place. Without one, a mapped window has it at once.
        if (qEnvironmentVariableIsSet("TRIKOLAN_WINDOW_MANAGER"))
            TRY_COMPARE(QProcess::execute("xdotool", {"windowactivate", "--sync", windowId}), 0);
        xdotoolCommand.replaceInStrings("%1", windowId);
        QCOMPARE(QProcess::execute("xdotool", xdotoolCommand), 0);
        // A question before closing would keep the program running, and the wait would run out.
        QVERIFY(program.waitForFinished(Patience()));
        // Compared before the exit code, which means something only when the program did not
        // crash.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

// Creates the QApplication and runs the slots. The moc file is included below because the Q_OBJECT
// class is defined in a source file, not in a header.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
