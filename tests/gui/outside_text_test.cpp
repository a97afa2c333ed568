#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <ctime>
#include <memory>

#include "ModalAnswerer.h"
#include "Patience.h"
#include "Window.h"
#include "XServer.h"
#include "widgets/EditField.h"
#include "widgets/FieldTextBound.h"

using trikolan::widgets::EditField;
using trikolan::widgets::LongestFieldText;

namespace {

// A measure of as many characters as asked for.
QString Digits(qsizetype length) {
    return QString(length - 2, '0') + "22";
}

enum class Way { Keys, MiddleButton, Menu };

// Pastes into the focused field as the user does it.
void Paste(EditField& field, Way way, const QString& text) {
    switch (way) {
    case Way::Keys:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::MiddleButton:
        QApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(&field, Qt::MiddleButton, {}, QPoint(3, 10));
        break;
    case Way::Menu: {
        QApplication::clipboard()->setText(text);
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(3, 10),
                                  field.mapToGlobal(QPoint(3, 10)));
        QApplication::sendEvent(&field, &request);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QLineEdit::tr("&Paste")))
                action->trigger();
        menu->close();
        break;
    }
    }
}

qint64 CpuNanoseconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000000000 + used.tv_nsec;
}

// The share of one core the process uses while its event loop waits through two blinks of
// the caret: near nothing for a window at rest, near one for a busy loop.
double BusyWhileIdle() {
    const int interval = 2 * QApplication::cursorFlashTime();
    const qint64 cpuBefore = CpuNanoseconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(interval);
    return double(CpuNanoseconds() - cpuBefore) / double(wall.nsecsElapsed());
}

// What the window of a widget has seen of a drag: whether it came over the widget, and
// whether it has left the window or been dropped there.
class DragWatch : public QObject {
public:
    explicit DragWatch(QWidget& target)
        : m_target(target) {
        target.window()->windowHandle()->installEventFilter(this);
    }

    bool ReachedTarget() const { return m_reached; }
    bool Ended() const { return m_ended; }

private:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            const QPoint at = static_cast<QDropEvent*>(event)->position().toPoint();
            m_reached = m_reached || m_target.rect().contains(m_target.mapFrom(m_target.window(), at));
            break;
        }
        case QEvent::DragLeave:
        case QEvent::Drop:
            m_ended = true;
            break;
        default:
            break;
        }
        return false;
    }

    QWidget& m_target;
    bool m_reached = false;
    bool m_ended = false;
};

// The pointer onto the middle of a widget, a pixel to one side or the other each time, so
// that each call moves it.
bool MoveOnto(const QWidget& target) {
    static int side = 1;
    side = -side;
    return xserver::PointAt(target, target.rect().center() + QPoint(side, 0));
}

} // namespace

// Text that reaches a field other than by typing: pasted or dropped.
class OutsideTextTest : public GuiTest {
    Q_OBJECT

private slots:
    void pasteIsTakenUpToTheBoundAndRefusedWholeBeyond_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<bool>("taken");
        const struct {
            const char* name;
            Way way;
        } ways[] = {{"Ctrl+V", Way::Keys}, {"middle button", Way::MiddleButton}, {"context menu", Way::Menu}};
        for (const auto& w : ways) {
            const int way = static_cast<int>(w.way);
            QTest::addRow("%s, the largest text taken", w.name) << way << LongestFieldText << true;
            QTest::addRow("%s, the first text refused", w.name) << way << LongestFieldText + 1 << false;
            QTest::addRow("%s, five million characters", w.name) << way << qsizetype(5000000) << false;
        }
    }

    void pasteIsTakenUpToTheBoundAndRefusedWholeBeyond() {
        QFETCH(int, way);
        QFETCH(qsizetype, length);
        QFETCH(bool, taken);
        Window window;
        EditField& field = *window.form->Edit1;
        field.clear();
        field.setFocus(Qt::TabFocusReason);
        const QString pasted = Digits(length);
        {
            ModalAnswerer answerer;
            Paste(field, static_cast<Way>(way), pasted);
            if (taken) {
                QVERIFY(Settled());
                QCOMPARE(answerer.boxes.size(), 0);
                QCOMPARE(field.text(), pasted);
            } else {
                TRY_COMPARE(answerer.boxes.size(), 1);
                const ModalAnswerer::Seen& box = answerer.boxes.front();
                QCOMPARE(box.caption, "Trikolan");
                QCOMPARE(box.text, trikolan::widgets::FieldTextTooLong);
                QCOMPARE(box.icon, QMessageBox::NoIcon);
                QCOMPARE(box.buttons, QStringList{"OK"});
                QCOMPARE(field.text(), QString());
            }
        }
        // At rest with the caret blinking in the field.
        QVERIFY(QTest::qWaitForWindowActive(window.form, Patience()));
        TRY_COMPARE(QApplication::focusWidget(), &field);
        const double busy = BusyWhileIdle();
        QVERIFY2(busy < 0.5, qPrintable(QString("a core %1 % busy").arg(100 * busy)));
    }

    // The check reads the text where the key takes it from: Shift+Insert from the
    // clipboard, Ctrl+Shift+Insert from the selection.
    void pasteKeyIsCheckedAgainstTheTextItPastes_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("fromSelection");
        QTest::addColumn<bool>("longOnTheOther");
        const int shift = Qt::ShiftModifier, controlShift = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("Shift+Insert, too long") << shift << false << false;
        QTest::newRow("Shift+Insert, the selection too long") << shift << false << true;
        QTest::newRow("Ctrl+Shift+Insert, too long") << controlShift << true << false;
        QTest::newRow("Ctrl+Shift+Insert, the clipboard too long") << controlShift << true << true;
    }

    void pasteKeyIsCheckedAgainstTheTextItPastes() {
        QFETCH(int, modifiers);
        QFETCH(bool, fromSelection);
        QFETCH(bool, longOnTheOther);
        EditField& edit = field("Edit1");
        edit.clear();
        edit.setFocus(Qt::TabFocusReason);
        const QString tooLong = Digits(LongestFieldText + 1);
        const QString pasted = longOnTheOther ? QStringLiteral("22") : tooLong;
        const QString other = longOnTheOther ? tooLong : QStringLiteral("22");
        QApplication::clipboard()->setText(fromSelection ? other : pasted, QClipboard::Clipboard);
        QApplication::clipboard()->setText(fromSelection ? pasted : other, QClipboard::Selection);
        ModalAnswerer answerer;
        QTest::keyClick(&edit, Qt::Key_Insert, Qt::KeyboardModifiers(modifiers));
        QVERIFY(Settled());
        if (longOnTheOther) {
            QCOMPARE(answerer.boxes.size(), 0);
            QCOMPARE(edit.text(), "22");
        } else {
            QCOMPARE(answerer.boxes.size(), 1);
            QCOMPARE(answerer.boxes.front().text, trikolan::widgets::FieldTextTooLong);
            QCOMPARE(edit.text(), QString());
        }
    }

    void typingBeyondTheBoundIsRefused() {
        Window window;
        EditField& field = *window.form->Edit1;
        field.setFocus(Qt::TabFocusReason);
        QApplication::clipboard()->setText(Digits(LongestFieldText));
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        ModalAnswerer answerer;
        QTest::keyClick(&field, Qt::Key_5);
        TRY_COMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.front().text, trikolan::widgets::FieldTextTooLong);
        QCOMPARE(field.text(), Digits(LongestFieldText));
    }

    void undoKeepsOneStep() {
        Window window;
        EditField& field = *window.form->Edit3;
        field.setFocus(Qt::TabFocusReason);
        QApplication::clipboard()->setText("11");
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        QApplication::clipboard()->setText("22");
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field.text(), "112222");
        QVERIFY(Settled());

        QTest::keySequence(&field, QKeySequence::Undo);
        QCOMPARE(field.text(), "1122");
        QVERIFY(Settled());
        QTest::keySequence(&field, QKeySequence::Undo);
        QCOMPARE(field.text(), "1122");
        QTest::keySequence(&field, QKeySequence::Redo);
        QCOMPARE(field.text(), "112222");
        QVERIFY(Settled());
        QTest::keySequence(&field, QKeySequence::Undo);
        QCOMPARE(field.text(), "1122");

        // Typing in one run is one step, as it is without the bound on the history.
        QVERIFY(Settled());
        QTest::keyClicks(&field, "345");
        QVERIFY(Settled());
        QTest::keySequence(&field, QKeySequence::Undo);
        QCOMPARE(field.text(), "1122");
    }

    void droppedTextIsRefusedByTheFields_data() {
        QTest::addColumn<bool>("ontoAField");
        QTest::newRow("onto Maschen / 10cm, not focused") << true;
        // That the drag reaches a window of this process at all.
        QTest::newRow("onto a line edit of another window") << false;
    }

    void droppedTextIsRefusedByTheFields() {
        QFETCH(bool, ontoAField);
        Window window;
        TRY_COMPARE(QApplication::focusWidget(), window.form->Edit3);
        QLineEdit other;
        other.setWindowTitle("another window");
        other.setGeometry(800, 400, 150, 25);
        if (!ontoAField) {
            other.show();
            QVERIFY(QTest::qWaitForWindowExposed(&other, Patience()));
        }
        QLineEdit& target = ontoAField ? *window.form->Edit1 : other;
        const QString before = target.text();
        const DragWatch watch(target);

        QProcess source;
        source.start(qEnvironmentVariable("TRIKOLAN_DRAG_SOURCE"), {"99999"});
        QVERIFY(source.waitForStarted(Patience()));
        QList<quint64> shown;
        TRY_VERIFY(!(shown = xserver::ShownWindows(source.processId())).isEmpty());
        QVERIFY(xserver::Xdotool(
            {"mousemove", "--window", QString::number(shown.front()), "30", "30", "mousedown", "1"}));
        TRY_VERIFY(source.canReadLine());
        QCOMPARE(source.readLine().trimmed(), "dragging");
        TRY_VERIFY(MoveOnto(target) && watch.ReachedTarget());
        QVERIFY(xserver::Xdotool({"mouseup", "1"}));
        TRY_VERIFY(source.canReadLine());
        const QByteArray verdict = source.readLine().trimmed();
        TRY_VERIFY(watch.Ended());
        if (ontoAField) {
            QCOMPARE(verdict, "refused");
            QVERIFY(Settled());
            QCOMPARE(target.text(), before);
        } else {
            QCOMPARE(verdict, "taken");
            TRY_COMPARE(target.text(), "99999");
        }
        source.terminate();
        QVERIFY(source.waitForFinished(Patience()));
    }
};

QTEST_MAIN(OutsideTextTest)
#include "outside_text_test.moc"
