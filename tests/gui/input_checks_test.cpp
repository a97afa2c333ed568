/*
 * Drives the number fields of the form through leaving, typing, pasting and clicking, and checks
 * which message box, text and focus result. A typical test puts a value in with setText, which
 * gets round the filter on typed keys, gives the field the focus, and creates a ModalAnswerer
 * before the action that may raise a box. The box runs modally, so it has to be answered from
 * within, and the test reads afterwards what the answerer saw. Where a box or a change of focus
 * must not follow, Settled() comes first, so that a late one still counts. Tests with xdotool send
 * input through the X server and therefore wait for its effect instead of comparing at once.
 */
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "ModalAnswerer.h"
#include "Patience.h"
#include "Window.h"
#include "XServer.h"

namespace {

// The control after a field in the tab order, which Tab moves the focus to.
QWidget* Next(TForm1& form, EditField* field) {
    // The order starts at Edit3 and goes on from Edit5 to Edit1, so it does not follow the
    // numbers. RichEdit1 closes the list to give Edit2 a successor: index 4 leads to entry 5.
    const QList<QWidget*> order{form.Edit3, form.Edit4, form.Edit5, form.Edit1, form.Edit2, form.RichEdit1};
    return order[order.indexOf(field) + 1];
}

// Activates a window of another program, then the form again; true once the form is
// active and what its activation set off has run.
bool SwitchedToAnotherWindowAndBack(TForm1& form) {
    // A top-level widget of this same process stands in for the other program. It lives until the
    // function returns, so it disappears only after the form has become active again.
    QWidget other;
    other.setWindowTitle("another program");
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    // Without this wait the form might be activated again before it ever lost its activation, and
    // the tests would pass without having tried anything.
    if (!QTest::qWaitForWindowActive(&other, Patience()))
        return false;
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form, Patience()) && Settled();
}

// The key goes straight to the field without the X server. Callers compare the number of boxes
// right afterwards, so they rely on the check having run, and its box having been answered, by the
// time this returns.
void Leave(EditField* field) {
    QTest::keyClick(field, Qt::Key_Tab);
}

// Types each character as a key of its own; QTest's own typing knows only ASCII.
void Type(QWidget* widget, const QString& text) {
    // Going by code points keeps a character outside the 16-bit range in one key event. The key
    // code is Key_unknown, so the text alone tells the field what was typed.
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace

// Qt Test runs the private slots as tests. One whose name ends in _data only fills the table for
// the slot of the same name, which then runs once per row.
class InputChecksTest : public GuiTest {
    Q_OBJECT

private slots:

    // Each bound is tried on both sides: Edit1 with its 10 to 40 warns at 9 and 41 but accepts 10
    // and 40. An empty warning column means that no box may appear.
    void leavingAFieldChecksItsRange_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        const auto warning = [](const char* range) {
            return QStringLiteral("Was is denn das für ne Eingabe ... (%1, bitte)").arg(range);
        };
        // The numbers make the values to try, while the range text goes into the expected message.
        // A changed bound has to be changed in both.
        const struct {
            const char* field;
            int lowest, highest;
            const char* range;
        } bounds[] = {{"Edit1", 10, 40, "10 bis 40"},
                      {"Edit2", 10, 60, "10 bis 60"},
                      {"Edit3", 15, 36, "15 bis 36"},
                      {"Edit4", 5, 50, "5 bis 50"},
                      {"Edit5", 5, 40, "5 bis 40"}};
        for (const auto& b : bounds) {
            const auto row = [&](const char* what, int value, bool warned) {
                QTest::addRow("%s %s", b.field, what)
                    << b.field << QString::number(value) << (warned ? warning(b.range) : QString());
            };
            row("below lowest", b.lowest - 1, true);
            row("lowest", b.lowest, false);
            row("highest", b.highest, false);
            row("above highest", b.highest + 1, true);
            QTest::addRow("%s zero", b.field) << b.field << "0" << warning(b.range);
        }
        // The text converts to 22, which lies within 10 to 40.
        QTest::newRow("leading zeros count for nothing") << "Edit1"
                                                         << "0022" << QString();
        // The highest signed 32-bit value still converts, so it gets the range warning; one more
        // would give the conversion error instead.
        QTest::newRow("largest value that converts") << "Edit2"
                                                     << "2147483647" << warning("10 bis 60");
    }

    void leavingAFieldChecksItsRange() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, warning);
        Window window;
        EditField* edit = Field(*window.form, field);
        edit->setText(text);
        edit->setFocus(Qt::TabFocusReason);

        ModalAnswerer answerer;
        QWidget* focusWhileOpen = nullptr;
        // Runs while the box is open, the only time at which it can be seen that the focus has not
        // yet gone back to the field.
        answerer.whileBoxOpen = [&](QMessageBox&) { focusWhileOpen = QApplication::focusWidget(); };
        Leave(edit);
        if (warning.isEmpty()) {
            // A box that came late would otherwise be missed, and the test would pass wrongly.
            QVERIFY(Settled());
            QVERIFY(answerer.boxes.isEmpty());
            QCOMPARE(QApplication::focusWidget(), Next(*window.form, edit));
            return;
        }
        QCOMPARE(answerer.boxes.size(), 1);
        const ModalAnswerer::Seen& box = answerer.boxes.front();
        QCOMPARE(box.caption, "Trikolan");
        QCOMPARE(box.text, warning);
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QStringList{"OK"});
        QVERIFY(box.okIsDefaultAndEscape);
        QVERIFY(box.centredOnScreen);
        QVERIFY(focusWhileOpen != edit); // the box comes first, then the focus comes back
        // The focus comes back some time after the box has closed, hence the wait.
        TRY_COMPARE(QApplication::focusWidget(), edit);
        // The rejected value stays, selected as a whole, so that the next digit typed replaces it.
        QCOMPARE(edit->selectedText(), text);
        QCOMPARE(edit->text(), text);
        // Taking the focus back must not set off a second check with a second box.
        QVERIFY(Settled());
        QCOMPARE(answerer.boxes.size(), 1);
    }

    void leavingAFieldThatIsNoIntegerShowsTheConversionError_data() {
        QTest::addColumn<QString>("text");
        // The quotes in the message then have nothing between them.
        QTest::newRow("emptied") << "";
        // One more than the highest signed 32-bit value, 2147483647.
        QTest::newRow("beyond 32 bits") << "2147483648";
        QTest::newRow("pasted words") << "zwei";
    }

    // Unlike a value out of range, text that does not convert raises a box with the error icon,
    // and the focus is not taken back to the field.
    void leavingAFieldThatIsNoIntegerShowsTheConversionError() {
        QFETCH(QString, text);
        Window window;
        window.form->Edit1->setText(text);
        window.form->Edit1->setFocus(Qt::TabFocusReason);
        ModalAnswerer answerer;
        Leave(window.form->Edit1);
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.front().text, "'" + text + "' ist kein gültiger Integerwert.");
        QCOMPARE(answerer.boxes.front().icon, QMessageBox::Critical);
        // Once the window is active again, the focus stays where Tab took it.
        TRY_COMPARE(QApplication::focusWidget(), window.form->Edit2);
        // The focus could reach Edit2 and still be fetched back a moment later, so it is compared
        // again once things are quiet.
        QVERIFY(Settled());
        QCOMPARE(QApplication::focusWidget(), window.form->Edit2);
        QCOMPARE(window.form->Edit1->text(), text);
    }

    void typedCharactersOtherThanDigitsAreDropped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("digits") << "0123456789"
                                << "0123456789";
        QTest::newRow("letters") << "abcXYZäß"
                                 << "";
        QTest::newRow("blank, signs, separators") << " +-,."
                                                  << "";
        QTest::newRow("mixed") << "1a2 3-4"
                               << "1234";
    }

    void typedCharactersOtherThanDigitsAreDropped() {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        Window window;
        EditField* edit = window.form->Edit3;
        edit->setFocus(Qt::TabFocusReason);
        // The field opens with a value of its own, which would otherwise mix with the typed text.
        edit->clear();
        Type(edit, typed);
        QCOMPARE(edit->text(), result);
    }

    // A single key event may carry several characters. They are judged one by one, so "4ä2" leaves
    // "42", and the event is not refused as a whole.
    void keyTypingSeveralCharactersLetsTheDigitsThrough() {
        Window window;
        EditField* edit = window.form->Edit3;
        edit->setFocus(Qt::TabFocusReason);
        edit->clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("4ä2"));
        QApplication::sendEvent(edit, &press);
        QCOMPARE(edit->text(), "42");
        QKeyEvent letters(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "ab");
        QApplication::sendEvent(edit, &letters);
        QCOMPARE(edit->text(), "42");
    }

    // Committed text arrives as an input method event and not as a key press, so a filter on keys
    // alone would miss it.
    void textFromAnInputMethodIsFilteredAlike() {
        Window window;
        EditField* edit = window.form->Edit3;
        edit->setFocus(Qt::TabFocusReason);
        edit->clear();
        QInputMethodEvent composed;
        composed.setCommitString(QString::fromUtf8("4ä2"));
        QApplication::sendEvent(edit, &composed);
        QCOMPARE(edit->text(), "42");
    }

    void editingKeysKeepWorking() {
        Window window;
        EditField* edit = window.form->Edit3;
        edit->setFocus(Qt::TabFocusReason);
        // End also drops the selection made on entry; otherwise Backspace would empty the field
        // instead of turning "28" into "2".
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), "2");
        // The "2" becomes "231"; Home and Delete then take off the first digit and leave "31".
        QTest::keyClicks(edit, "31");
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), "31");
        // Right and Left end at the start again, so the 0 typed next goes in front.
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClicks(edit, "0");
        QCOMPARE(edit->text(), "031");
        // Neither key may leave a character in the field.
        for (Qt::Key dropped : {Qt::Key_Return, Qt::Key_Escape})
            QTest::keyClick(edit, dropped);
        QCOMPARE(edit->text(), "031");

        // The shortcuts must get past the digit filter. Cutting empties the field, pasting twice
        // gives "031031", and undo takes back only the second paste.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(edit->selectedText(), "031");
        QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(edit->text(), "");
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), "031031");
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), "031");
    }

    // As the X server sends them: Delete comes with a control character for its text, which
    // is no digit.
    void editingKeysFromTheKeyboardWork_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("result");
        // The field starts with "28" selected. Home drops the selection first, so Delete removes
        // just the 2; in the next row Delete alone removes everything.
        QTest::newRow("Delete") << QStringList{"Home", "Delete"} << "8";
        QTest::newRow("Delete over the selection") << QStringList{"Delete"} << "";
        QTest::newRow("BackSpace") << QStringList{"End", "BackSpace"} << "2";
        QTest::newRow("digits typed") << QStringList{"End", "4"} << "284";
    }

    void editingKeysFromTheKeyboardWork() {
        QFETCH(QStringList, keys);
        QFETCH(QString, result);
        EditField& edit = field("Edit3");
        // The X server sends keys to whatever has the focus, so the field must hold it before
        // xdotool runs.
        TRY_COMPARE(QApplication::focusWidget(), &edit);
        QCOMPARE(edit.selectedText(), "28");
        QVERIFY(xserver::Xdotool(QStringList{"key"} + keys));
        TRY_COMPARE(edit.text(), result);
    }

    void fieldsHaveNoLengthLimit() {
        Window window;
        // A plain QLineEdit stops at 32767 characters by default and would cut this text of
        // 100002.
        const QString text = QString(100000, '0') + "22";
        window.form->Edit1->setText(text);
        QCOMPARE(window.form->Edit1->text(), text);
    }

    void entryWithoutTheMouseSelectsTheWholeText() {
        Window window;
        TForm1& form = *window.form;
        TRY_COMPARE(QApplication::focusWidget(), form.Edit3);
        QCOMPARE(form.Edit3->selectedText(), "28");
        QTest::keyClick(form.Edit3, Qt::Key_Tab);
        QCOMPARE(form.Edit4->selectedText(), "15");
        QTest::keyClick(form.Edit4, Qt::Key_Backtab);
        QCOMPARE(form.Edit3->selectedText(), "28");

        // The click lands near the left edge of the field. Entering by mouse places the caret and
        // must not select the value.
        QTest::mouseClick(form.Edit1, Qt::LeftButton, {}, QPoint(3, 10));
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
        QVERIFY(!form.Edit1->hasSelectedText());
    }

    void pressOnCalculateThatTriggersAWarningIsCancelled() {
        Window window;
        TForm1& form = *window.form;
        form.Edit1->setText("9");
        form.Edit1->setFocus(Qt::TabFocusReason);
        ModalAnswerer answerer;
        // The press takes the focus from Edit1, which raises the warning before the button can
        // act; the release that follows must not count as a click.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.front().text, "Was is denn das für ne Eingabe ... (10 bis 40, bitte)");
        TRY_COMPARE(QApplication::focusWidget(), form.Edit1);
        // A calculation would have written 41 lines.
        QCOMPARE(form.RichEdit1->Lines().Count(), 0);
        QVERIFY(!form.Button1->isDown());

        // Once the value is mended, the next real click calculates.
        QTest::keyClicks(form.Edit1, "22");
        // The typed digits have replaced the selected "9", so leaving Edit1 now passes its check
        // and the press goes through.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(form.RichEdit1->Lines().Count(), 41);
    }

    void pressOnCalculateFromAnEmptiedFieldShowsOneErrorAndCalculatesNothing() {
        Window window;
        TForm1& form = *window.form;
        form.Edit1->clear();
        form.Edit1->setFocus(Qt::TabFocusReason);
        ModalAnswerer answerer;
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.front().text, "'' ist kein gültiger Integerwert.");
        QVERIFY(!form.Button1->isDown());
        QVERIFY(Settled());
        QCOMPARE(answerer.boxes.size(), 1);

        // The focus stayed on the button; the next click runs the calculation, which fails alike.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        // The first error came from leaving the field. This one comes from the calculation
        // converting the empty text itself, as no field is left by this click.
        QCOMPARE(answerer.boxes.size(), 2);
        QCOMPARE(answerer.boxes.back().text, "'' ist kein gültiger Integerwert.");
    }

    void realClickFromAFieldOutOfRangeIsCancelled() {
        // Press and release as separate X events, the way a mouse sends them.
        Window window;
        TForm1& form = *window.form;
        form.Edit2->setText("99");
        form.Edit2->setFocus(Qt::TabFocusReason);
        ModalAnswerer answerer;
        // xdotool moves the pointer in screen coordinates, so the centre of the button has to be
        // mapped from its own.
        const QPoint centre = form.Button1->mapToGlobal(form.Button1->rect().center());
        QCOMPARE(QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(centre.x()),
                                               QString::number(centre.y()), "mousedown", "1"}),
                 0);
        // The button is still held down here: the box has to come from the press alone, before the
        // release is sent.
        TRY_COMPARE(answerer.boxes.size(), 1);
        QCOMPARE(QProcess::execute("xdotool", {"mouseup", "1"}), 0);
        TRY_COMPARE(QApplication::focusWidget(), form.Edit2);
        TRY_COMPARE(QGuiApplication::mouseButtons(), Qt::NoButton); // the release has arrived
        QVERIFY(Settled());
        QCOMPARE(form.RichEdit1->Lines().Count(), 0);
        QVERIFY(!form.Button1->isDown());
        QCOMPARE(answerer.boxes.size(), 1);
    }

    // Tab takes the focus from Edit1 into Edit2 and the warning takes it back. Edit2 holds 99 and
    // is left on the way, yet must not warn as well.
    void twoFieldsOutOfRangeGiveOneWarning() {
        Window window;
        TForm1& form = *window.form;
        form.Edit1->setText("9");
        form.Edit2->setText("99");
        form.Edit1->setFocus(Qt::TabFocusReason);
        ModalAnswerer answerer;
        Leave(form.Edit1);
        TRY_COMPARE(QApplication::focusWidget(), form.Edit1);
        QVERIFY(Settled());
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.front().text, "Was is denn das für ne Eingabe ... (10 bis 40, bitte)");

        // Clicking into the other field out of range also warns about the field left only.
        QTest::mouseClick(form.Edit2, Qt::LeftButton);
        TRY_COMPARE(answerer.boxes.size(), 2);
        TRY_COMPARE(QApplication::focusWidget(), form.Edit1);
        QVERIFY(Settled());
        QCOMPARE(answerer.boxes.size(), 2);
    }

    // Also when the window is active again by the time the focus goes back, as the window
    // system may make it: the field the focus leaves then runs no check of its own.
    void focusTakenBackRunsNoCheckOfTheFieldItLeaves() {
        Window window;
        TForm1& form = *window.form;
        form.Edit2->setText("99");
        form.Edit2->setFocus(Qt::TabFocusReason);
        // Edit2 must really hold the focus, or ReturnFocus() would leave no field and the test
        // would prove nothing.
        TRY_COMPARE(QApplication::focusWidget(), form.Edit2);
        ModalAnswerer answerer;
        // Called directly, with no box before it, so the window is active while the focus moves. A
        // check of Edit2 would show up as a box about its 99.
        form.Edit1->ReturnFocus();
        QVERIFY(Settled());
        QVERIFY(answerer.boxes.isEmpty());
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
    }

    // The field loses the focus only because its window does, which is no leaving by the user. The
    // 9 would raise a warning if it were checked.
    void losingActivationToAnotherWindowChecksNothing() {
        Window window;
        TForm1& form = *window.form;
        form.Edit1->setText("9");
        form.Edit1->setFocus(Qt::TabFocusReason);
        ModalAnswerer answerer;
        QVERIFY(SwitchedToAnotherWindowAndBack(form));
        QVERIFY(answerer.boxes.isEmpty());
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
    }

    // The next digit goes in where the user put the caret, not in place of the value.
    void caretPlacedInAFieldStaysWhenTheWindowIsActiveAgain() {
        Window window;
        TForm1& form = *window.form;
        QTest::mouseClick(form.Edit1, Qt::LeftButton, {}, QPoint(3, 10));
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
        // Sets the caret exactly, since where the click puts it depends on the font.
        form.Edit1->setCursorPosition(1);
        QVERIFY(SwitchedToAnotherWindowAndBack(form));
        // Under load the window manager may still be moving the focus as Qt first calls the
        // window active.
        TRY_COMPARE(QApplication::focusWidget(), form.Edit1);
        QVERIFY(!form.Edit1->hasSelectedText());
        QCOMPARE(form.Edit1->cursorPosition(), 1);
        // Between the two digits of "22" the 3 makes "232"; had the value been selected, only "3"
        // would remain.
        QTest::keyClicks(form.Edit1, "3");
        QCOMPARE(form.Edit1->text(), "232");
    }

    void calculationUsesAValueOutOfRangeUnchanged() {
        Window window;
        TForm1& form = *window.form;
        form.Edit1->setText("9");
        // click() triggers the button without moving the focus, so no field is left and no range
        // check runs before the calculation.
        form.Button1->click();
        QCOMPARE(form.RichEdit1->Lines().Strings(2), "Maschen / 10cm -> 9");
        QCOMPARE(form.RichEdit1->Lines().Strings(11),
                 "Sie müssen 24 Maschen aufgeteilt auf 4 Nadeln aufnehmen.");
    }
};

// Supplies main() with a QApplication. The moc file included after it holds the meta-object code
// of the class, which is declared in a source file and not in a header.
QTEST_MAIN(InputChecksTest)
#include "input_checks_test.moc"
