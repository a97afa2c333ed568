#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ModalAnswerer.h"
#include "Patience.h"
#include "Window.h"
#include "XServer.h"
#include "widgets/EditField.h"

using trikolan::widgets::EditField;

namespace {

// Notes and closes every pop-up, such as a context menu, so that one that opens by
// mistake does not hold the test in its own event loop.
class PopupCatcher : public QObject {
public:
    PopupCatcher() {
        // The timer also fires inside the event loop that a pop-up runs for itself, which is why
        // it can close one while the test's own code is held up. Each tick closes one pop-up, so
        // nested ones go one after another.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                caught << popup->metaObject()->className();
                popup->close();
            }
        });
        m_timer.start(10);
    }

    QStringList caught;

private:
    QTimer m_timer;
};

} // namespace

// How the focus and the mouse fare when a box comes between.
class FocusAroundBoxesTest : public GuiTest {
    Q_OBJECT

private slots:

    void fieldEnteredByTabAfterABoxHasItsTextSelected_data() {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("entered");
        // Neighbours in tab order. Each pair gives two rows: Edit3 and Edit4 make "Tab from Edit3"
        // and "Shift+Tab from Edit4", so the four pairs make eight.
        const char* const forward[][2] = {
            {"Edit3", "Edit4"}, {"Edit4", "Edit5"}, {"Edit5", "Edit1"}, {"Edit1", "Edit2"}};
        for (const auto& [from, to] : forward) {
            QTest::addRow("Tab from %s", from) << from << "Tab" << to;
            QTest::addRow("Shift+Tab from %s", to) << to << "shift+Tab" << from;
        }
    }

    void fieldEnteredByTabAfterABoxHasItsTextSelected() {
        QFETCH(QString, emptied);
        QFETCH(QString, key);
        QFETCH(QString, entered);
        Window window;
        TForm1& form = *window.form;
        EditField* left = Field(form, emptied);
        EditField* target = Field(form, entered);
        const QString text = target->text();
        // An empty text is no number, so leaving this field raises the conversion error.
        left->clear();
        left->setFocus(Qt::TabFocusReason);
        ModalAnswerer answerer;
        QVERIFY(xserver::Xdotool({"key", key}));
        TRY_COMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.front().text, "'' ist kein gültiger Integerwert.");
        TRY_COMPARE(QApplication::focusWidget(), target);
        // The box came up during the change of focus, yet the field must look as if Tab had
        // entered it directly, with its whole text selected.
        QCOMPARE(target->selectedText(), text);
        // The next digit typed replaces the value.
        QVERIFY(xserver::Xdotool({"key", "3"}));
        TRY_COMPARE(target->text(), "3");
        // Typing into the field that was entered must not raise a second box.
        QCOMPARE(answerer.boxes.size(), 1);
    }

    // The press that raised the box never reaches the field: the caret stays where it was,
    // and the next digit goes in there, not in place of the value.
    void fieldClickedIntoBeforeABoxKeepsItsTextUnselected() {
        EditField& left = field("Edit1");
        EditField& clicked = field("Edit2");
        clicked.setCursorPosition(1);
        left.clear();
        left.setFocus(Qt::TabFocusReason);
        ModalAnswerer answerer;
        QVERIFY(xserver::PointAt(clicked, clicked.rect().center()));
        QVERIFY(xserver::Xdotool({"click", "1"}));
        TRY_COMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.front().text, "'' ist kein gültiger Integerwert.");
        TRY_COMPARE(QApplication::focusWidget(), &clicked);
        QVERIFY(Settled());
        QVERIFY(!clicked.hasSelectedText());
        QVERIFY(xserver::Xdotool({"key", "4"}));
        TRY_COMPARE(clicked.text(), "340");
    }

    void pressThatRaisesABoxIsCancelledWhole_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("releasedWhileOpen");
        const struct {
            const char* name;
            int number;
        } buttons[] = {{"left", 1}, {"middle", 2}, {"right", 3}};
        for (const char* target : {"Edit2", "RichEdit1"})
            for (const auto& button : buttons) {
                QTest::addRow("%s button on %s, held", button.name, target)
                    << target << button.number << false;
                QTest::addRow("%s button on %s, clicked", button.name, target)
                    << target << button.number << true;
            }
    }

    void pressThatRaisesABoxIsCancelledWhole() {
        QFETCH(QString, target);
        QFETCH(int, button);
        QFETCH(bool, releasedWhileOpen);
        Window window;
        TForm1& form = *window.form;
        // Fills RichEdit1, so that a press which gets through has text to select there.
        form.Button1->click();
        QCOMPARE(form.RichEdit1->Lines().Count(), 41);
        auto* pressed = form.findChild<QWidget*>(target);
        // A middle click pastes this selection under X11, so a press that gets through to Edit2
        // would change its 30.
        QApplication::clipboard()->setText("77", QClipboard::Selection);
        // 9 is below the 10 that Edit1 accepts, so moving the focus away by the press raises the
        // box.
        form.Edit1->setText("9");
        form.Edit1->setFocus(Qt::TabFocusReason);
        ModalAnswerer answerer;
        PopupCatcher popups;
        const QString number = QString::number(button);

        QVERIFY(xserver::PointAt(*pressed, pressed->rect().center()));
        // A click sends the release at once, without waiting for the box. In the other case the
        // button stays down until the box has been noted, and only then is released.
        if (releasedWhileOpen) {
            QVERIFY(xserver::Xdotool({"click", number}));
            TRY_COMPARE(answerer.boxes.size(), 1);
        } else {
            QVERIFY(xserver::Xdotool({"mousedown", number}));
            TRY_COMPARE(answerer.boxes.size(), 1);
            QVERIFY(xserver::Xdotool({"mouseup", number}));
        }
        // If the release got lost around the box, Qt would go on believing that the button is
        // down.
        TRY_COMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
        TRY_COMPARE(QApplication::focusWidget(), form.Edit1);

        QCOMPARE(answerer.boxes.front().text, "Was is denn das für ne Eingabe ... (10 bis 40, bitte)");
        QCOMPARE(popups.caught, QStringList());
        QCOMPARE(form.Edit1->selectedText(), "9");
        QCOMPARE(form.Edit2->text(), "30");
        QVERIFY(!form.RichEdit1->textCursor().hasSelection());
        QCOMPARE(answerer.boxes.size(), 1);

        // Once the value is mended, the next real click counts.
        QVERIFY(xserver::Xdotool({"type", "22"}));
        // The 9 is still selected, so typing replaces it. Without the selection the field would
        // hold both numbers, such as 922.
        TRY_COMPARE(form.Edit1->text(), "22");
        // Emptied first, so that the 41 lines counted below can only come from the new click.
        form.RichEdit1->Lines().Clear();
        QVERIFY(xserver::PointAt(*form.Button1, form.Button1->rect().center()));
        QVERIFY(xserver::Xdotool({"click", "1"}));
        TRY_COMPARE(form.RichEdit1->Lines().Count(), 41);
        QCOMPARE(answerer.boxes.size(), 1);
    }

    // KWin gives the window the input focus on a click into it while a box blocks it; the
    // other window managers bring the box forward instead.
    void checksWorkAfterAClickOnTheBlockedWindow() {
        if (qEnvironmentVariable("TRIKOLAN_WINDOW_MANAGER") != "kwin")
            QSKIP("only KWin gives the focus to a window that a box blocks");
        Window window;
        TForm1& form = *window.form;
        // Edit4 takes 5 to 50, so 99 raises a box each time the field is left.
        form.Edit4->setText("99");
        form.Edit4->setFocus(Qt::TabFocusReason);
        ModalAnswerer answerer;
        bool focusGiven = false;
        answerer.whileBoxOpen = [&](QMessageBox& box) {
            // Only the first box gets the click. The answerer has already noted a box when it
            // calls this, so the count is 1 for the first and 2 for the one at the end.
            if (answerer.boxes.size() > 1)
                return;
            // A QVERIFY that fails in here leaves only the callback, not the test. focusGiven then
            // stays false, and the check after the box stops the test.
            QVERIFY(xserver::PointAt(*form.Edit3, form.Edit3->rect().center()));
            QVERIFY(xserver::Xdotool({"click", "1"}));
            // Once Qt has seen the pointer come onto the box, it has seen the focus move
            // before that, too.
            focusGiven =
                QTest::qWaitFor([&] { return xserver::FocusedWindow() == form.winId(); }, Patience()) &&
                xserver::PointAt(box, box.rect().center()) &&
                QTest::qWaitFor([&] { return box.underMouse(); }, Patience());
        };
        QVERIFY(xserver::Xdotool({"key", "Tab"}));
        TRY_COMPARE(answerer.boxes.size(), 1);
        QVERIFY(focusGiven);

        // Once the box has gone, the field is entered again as ever, and leaving it checks it.
        TRY_COMPARE(QApplication::focusWidget(), form.Edit4);
        // The next key goes to whichever window has the input focus, so the form must be active
        // again before it is sent.
        TRY_VERIFY(form.isActiveWindow());
        QCOMPARE(form.Edit4->selectedText(), "99");
        QVERIFY(xserver::Xdotool({"key", "Tab"}));
        TRY_COMPARE(answerer.boxes.size(), 2);
        QCOMPARE(answerer.boxes.back().text, "Was is denn das für ne Eingabe ... (5 bis 50, bitte)");
        TRY_COMPARE(QApplication::focusWidget(), form.Edit4);
        QCOMPARE(form.Edit4->selectedText(), "99");
    }
};

QTEST_MAIN(FocusAroundBoxesTest)
#include "focus_around_boxes_test.moc"
