/*
 * Checks how the input fields take text from outside and by key: pasted by key, middle button or
 * menu, typed past the length bound, or dragged in from another process. The tests put text on the
 * clipboard, the selection or the event queue, let the field react, and compare its text and the
 * boxes ModalAnswerer collected. Two helper programs, named by environment variables, play the
 * foreign clipboard owner and the drag source and report over standard output, one line at a time.
 * Where a test expects that nothing happens, it calls Settled() first, so that a late reaction
 * would still be seen.
 */
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "ModalAnswerer.h"
#include "Patience.h"
#include "Window.h"
#include "XServer.h"
#include "widgets/EditField.h"
#include "widgets/FieldTextBound.h"
#include "widgets/QtEditParts.h"

#include <xcb/xcb.h>

using trikolan::widgets::EditField;
using trikolan::widgets::LongestFieldText;

namespace {

// A measure of as many characters as asked for.
QString Digits(qsizetype length) {
    // Leading zeros keep the number at 22 whatever the length: Digits(5) is "00022". The length
    // must be at least 2.
    return QString(length - 2, '0') + "22";
}

// Travels through the test data as an int, so the enum needs no metatype declaration; the test
// casts it back.
enum class Way { Keys, MiddleButton, Menu };

// Pastes into the focused field as the user does it.
void Paste(EditField& field, Way way, const QString& text) {
    switch (way) {
    case Way::Keys:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::MiddleButton:
        // X11 keeps the selection apart from the clipboard, and the middle button pastes from the
        // selection. Text set on the clipboard alone would not reach the field this way.
        QApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(&field, Qt::MiddleButton, {}, QPoint(3, 10));
        break;
    case Way::Menu: {
        QApplication::clipboard()->setText(text);
        // The position is given twice, in the field's coordinates and in the screen's, since a
        // context menu opens at the global one.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(3, 10),
                                  field.mapToGlobal(QPoint(3, 10)));
        QApplication::sendEvent(&field, &request);
        // The menu is a popup that stays open once sendEvent has returned, so it can be picked up
        // here. A failed check leaves only this function; the calling test goes on to its own
        // checks.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions())
            if (trikolan::widgets::qtparts::IsPaste(*action))
                action->trigger();
        // Triggering an action from code does not close its menu, and an open popup would go on
        // grabbing the input meant for the field.
        menu->close();
        break;
    }
    }
}

qint64 CpuNanoseconds() {
    timespec used{};
    // Counts the processor time of all threads of the process, in user and kernel mode, and stands
    // still while they sleep.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    // Widened to 64 bits before the multiplication: 2 s and 5 ns give 2000000005.
    return qint64(used.tv_sec) * 1000000000 + used.tv_nsec;
}

// The share of one core the process uses while its event loop waits through two blinks of
// the caret: near nothing for a window at rest, near one for a busy loop.
double BusyWhileIdle() {
    // cursorFlashTime() is a whole period in milliseconds, caret on and off; a period of 1000
    // makes the wait 2000 ms.
    const int interval = 2 * QApplication::cursorFlashTime();
    const qint64 cpuBefore = CpuNanoseconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(interval);
    // Divided by the time measured, not by the interval asked for, as the wait may overrun. 1.5 s
    // of processor time in 2 s gives 0.75; several busy threads can bring it above 1.
    return double(CpuNanoseconds() - cpuBefore) / double(wall.nsecsElapsed());
}

// What the window of a widget has seen of a drag: whether it came over the widget, and
// whether it has left the window or been dropped there.
class DragWatch : public QObject {
public:
    // The filter sits on the QWindow, which gets drag events before they are handed to a widget,
    // so it sees them even if the widget accepts no drops. The target's window must already have
    // been shown, for windowHandle() is null before the native window exists.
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
            // Enter and move events both derive from QDropEvent, so one cast serves for both. The
            // position is relative to the window, hence the mapping into the target: with the
            // target at (100, 50), a drag at (110, 60) is at (10, 10) in it.
            const QPoint at = static_cast<QDropEvent*>(event)->position().toPoint();
            // Once true it stays true, so a poll that comes after the pointer has moved on still
            // finds it.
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
        // The event is only watched. Returning true would swallow it, and the widget could neither
        // take nor refuse the drop.
        return false;
    }

    // Held by reference: the target must outlive the watch.
    QWidget& m_target;
    bool m_reached = false;
    bool m_ended = false;
};

// The pointer onto the middle of a widget, a pixel to one side or the other each time, so
// that each call moves it.
bool MoveOnto(const QWidget& target) {
    static int side = 1;
    // Turns first to -1, then to 1, and so on. The calling test repeats the call until the drag
    // has arrived, and a pointer set to where it already is would cause no motion event.
    side = -side;
    return xserver::PointAt(target, target.rect().center() + QPoint(side, 0));
}

// Another program's clipboard that yields no text, and what it was asked for.
class TextlessClipboard {
public:
    // Starts the owner and waits for its "ready" line, then opens an X connection of its own,
    // apart from Qt's, for the marking request in Requests().
    explicit TextlessClipboard(const QString& kind) {
        m_owner.start(qEnvironmentVariable("TRIKOLAN_CLIPBOARD_OWNER"), {kind});
        m_ready = m_owner.waitForStarted(Patience()) && NextLine() == "ready";
        m_connection = xcb_connect(nullptr, nullptr);
        m_window = xcb_generate_id(m_connection);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        // Never mapped. The window is there because a selection request must name a window as its
        // requestor.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    ~TextlessClipboard() {
        xcb_disconnect(m_connection);
        m_owner.kill();
        // Waits for the killed process to end, so that QProcess is not destroyed while it still
        // runs.
        m_owner.waitForFinished(Patience());
    }
    TextlessClipboard(const TextlessClipboard&) = delete;
    TextlessClipboard& operator=(const TextlessClipboard&) = delete;

    // Once it owns the clipboard and Qt knows that it no longer does.
    bool Ready() const { return m_ready && !QApplication::clipboard()->ownsClipboard(); }

    // The targets asked for since the last call: those that came before a request of the
    // test's own, made now.
    QStringList Requests() {
        const char* mark = "TRIKOLAN_MARK";
        // The owner writes a line for each target it is asked for, so this request puts a line of
        // its own behind those of earlier requests. The mark serves as the target and as the
        // property for the answer, which nobody reads.
        xcb_convert_selection(m_connection, m_window, Atom("CLIPBOARD"), Atom(mark), Atom(mark),
                              XCB_CURRENT_TIME);
        // xcb buffers requests. Without the flush the mark might never go out, and the loop would
        // wait until its time-out.
        xcb_flush(m_connection);
        QStringList requests;
        // Ends at the mark, or at a null line when the owner has ended or stays quiet for too
        // long; the lines read so far are then returned.
        for (QString line = NextLine(); !line.isNull() && line != mark; line = NextLine())
            requests << line;
        return requests;
    }

private:
    xcb_atom_t Atom(const char* name) {
        const auto cookie = xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
        // xcb hands out replies allocated with malloc, so the pointer frees them with free. A
        // failed request gives no reply and becomes XCB_ATOM_NONE.
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // Returns a null string if no whole line comes in time. This blocks without running the event
    // loop, so Qt handles no events of the test in the meantime.
    QString NextLine() {
        while (!m_owner.canReadLine())
            if (!m_owner.waitForReadyRead(Patience()))
                return {};
        return QString::fromUtf8(m_owner.readLine()).trimmed();
    }

    QProcess m_owner;
    bool m_ready = false;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
};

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
        // Nine rows: each way with the longest text that fits, with one character more, and with a
        // very long one.
        for (const auto& w : ways) {
            const int way = static_cast<int>(w.way);
            QTest::addRow("%s, the largest text taken", w.name) << way << LongestFieldText << true;
            QTest::addRow("%s, the first text refused", w.name) << way << LongestFieldText + 1 << false;
            // The cast matters: QTest checks that a value has exactly the type of its column.
            QTest::addRow("%s, five million characters", w.name) << way << qsizetype(5000000) << false;
        }
    }

    void pasteIsTakenUpToTheBoundAndRefusedWholeBeyond() {
        QFETCH(int, way);
        QFETCH(qsizetype, length);
        QFETCH(bool, taken);
        Window window;
        EditField& field = *window.form->Edit1;
        // The field must be empty, so that its text afterwards is either exactly what was pasted
        // or nothing.
        field.clear();
        field.setFocus(Qt::TabFocusReason);
        const QString pasted = Digits(length);
        {
            // In place before the paste, as the box may open while the paste is still being
            // handled. The block ends it before the idle measurement, so that none of its work is
            // counted.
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
                // Refused whole: the text is not cut to the bound.
                QCOMPARE(field.text(), QString());
            }
        }
        // At rest with the caret blinking in the field.
        QVERIFY(QTest::qWaitForWindowActive(window.form, Patience()));
        // The caret blinks only in the focused field of an active window; otherwise the
        // measurement would miss the state it is meant for.
        TRY_COMPARE(QApplication::focusWidget(), &field);
        const double busy = BusyWhileIdle();
        // Half a core lies well between a window at rest, near 0, and a busy loop, near 1.
        QVERIFY2(busy < 0.5, qPrintable(QString("a core %1 % busy").arg(100 * busy)));
    }

    // The check reads the text where the key takes it from: Shift+Insert from the
    // clipboard, Ctrl+Shift+Insert from the selection.
    void pasteKeyIsCheckedAgainstTheTextItPastes_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("fromSelection");
        QTest::addColumn<bool>("longOnTheOther");
        const int shift = Qt::ShiftModifier, controlShift = Qt::ControlModifier | Qt::ShiftModifier;
        // In the rows with false, the source the key reads is too long and the other holds "22";
        // in the rows with true it is the reverse. A check that read the wrong source would fail
        // either way, by letting long text in or by refusing "22".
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
        // Both sources are set in every row. For Ctrl+Shift+Insert with the clipboard too long,
        // "22" goes to the selection and the long text to the clipboard, and the field must take
        // "22" without a box.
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
        // Fills the field to exactly the bound, so that a single key is already one too many.
        QApplication::clipboard()->setText(Digits(LongestFieldText));
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        ModalAnswerer answerer;
        QTest::keyClick(&field, Qt::Key_5);
        TRY_COMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.front().text, trikolan::widgets::FieldTextTooLong);
        QCOMPARE(field.text(), Digits(LongestFieldText));
    }

    // Keys queued faster than the window takes them, as a held key or a typing program
    // sends them: all of them are in before the first box can open.
    void aBurstOfKeysBeyondTheBoundWarnsOnce_data() {
        QTest::addColumn<qsizetype>("held");
        QTest::addColumn<int>("typed");
        // Eight digits fit and the other 2,992 do not.
        QTest::newRow("3,000 into a field eight short of the bound") << LongestFieldText - 8 << 3000;
        // Goes beyond the bound only while LongestFieldText is below 12,000.
        QTest::newRow("12,000 into an empty field") << qsizetype(0) << 12000;
    }

    void aBurstOfKeysBeyondTheBoundWarnsOnce() {
        QFETCH(qsizetype, held);
        QFETCH(int, typed);
        Window window;
        EditField& field = *window.form->Edit4;
        field.setFocus(Qt::TabFocusReason);
        // setText leaves the caret at the end, so the typed digits are appended.
        field.setText(QString(held, '1'));
        ModalAnswerer answerer;
        for (int i = 0; i < typed; ++i) {
            // The key and its text must agree: for i = 13 they are Key_3 and "3".
            const auto key = Qt::Key(Qt::Key_0 + i % 10);
            const QString digit(QChar('0' + i % 10));
            // Posted, not sent: the events wait in the queue until the event loop runs below,
            // 6,000 of them for 3,000 keys. The queue takes ownership and deletes them.
            QApplication::postEvent(&field, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, digit));
            QApplication::postEvent(&field, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, digit));
        }
        // Waits until a box has been seen and is closed again. Only then could a second one
        // follow, which the next lines rule out.
        TRY_VERIFY(!answerer.boxes.isEmpty() && !QApplication::activeModalWidget());
        QVERIFY(Settled());
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.front().text, trikolan::widgets::FieldTextTooLong);
        QCOMPARE(field.text().size(), LongestFieldText);
    }

    void pasteThatYieldsNoTextLeavesTheFieldAsItWas_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("a picture only") << "image";
        QTest::newRow("an owner that never answers") << "silent";
    }

    // Each question to an owner that never answers waits Qt's whole time-out: a paste asks
    // one question at most of a clipboard that offers no text.
    void pasteThatYieldsNoTextLeavesTheFieldAsItWas() {
        QFETCH(QString, clipboard);
        Window window;
        EditField& field = *window.form->Edit2;
        field.setFocus(Qt::TabFocusReason);
        // Focus by Tab selects the whole text, so a paste would replace it. That makes a paste
        // that deletes the selection and inserts nothing show up.
        QCOMPARE(field.selectedText(), "30");
        TextlessClipboard owner(clipboard);
        TRY_VERIFY(owner.Ready());
        // One plain read through Qt, as the measure for what a single question costs.
        QCOMPARE(QApplication::clipboard()->text(), QString());
        // Also empties the list, so that the next call returns only what the paste asked for.
        const QStringList oneRead = owner.Requests();

        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        const QStringList paste = owner.Requests();
        QVERIFY2(
            paste.size() <= oneRead.size(),
            qPrintable(
                QString("one read asks for %1, the paste for %2").arg(oneRead.join(' '), paste.join(' '))));
        QVERIFY2(paste.size() <= 1, qPrintable(QString("the paste asks for %1").arg(paste.join(' '))));
        QCOMPARE(field.text(), "30");
        QCOMPARE(field.selectedText(), "30");
        // An undo step would show that the field was changed and put back, even though the text
        // looks the same.
        QVERIFY(!field.isUndoAvailable());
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
        // The first paste replaced the selected text, the other two were appended: "11", "1122",
        // "112222".
        QCOMPARE(field.text(), "112222");
        QVERIFY(Settled());

        QTest::keySequence(&field, QKeySequence::Undo);
        QCOMPARE(field.text(), "1122");
        QVERIFY(Settled());
        QTest::keySequence(&field, QKeySequence::Undo);
        // The second undo finds nothing: only the last paste can be taken back, not the one before
        // it.
        QCOMPARE(field.text(), "1122");
        QTest::keySequence(&field, QKeySequence::Redo);
        QCOMPARE(field.text(), "112222");
        QVERIFY(Settled());
        QTest::keySequence(&field, QKeySequence::Undo);
        QCOMPARE(field.text(), "1122");

        // Typing in one run is one step, as it is without the bound on the history.
        QVERIFY(Settled());
        // Makes "1122345"; a single undo must remove all three digits.
        QTest::keyClicks(&field, "345");
        QVERIFY(Settled());
        QTest::keySequence(&field, QKeySequence::Undo);
        QCOMPARE(field.text(), "1122");
    }

    // What the program reaches of Qt's line edit by Qt's own text, in the language the
    // program speaks: the check fails when Qt renames its paste or no longer offers it.
    void qtEditPartsAreWhereTheProgramLooksForThem() {
        QLineEdit field;
        QApplication::clipboard()->setText("28"); // before the menu is made, or its paste is off
        // The caller owns the menu. Declared after the field, it is destroyed before it.
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QList<QAction*> pastes;
        for (QAction* action : menu->actions())
            if (trikolan::widgets::qtparts::IsPaste(*action))
                pastes << action;
        QVERIFY2(pastes.size() == 1,
                 "Qt's line edit menu has no single entry named as QLineEdit::tr(\"&Paste\")");
        pastes.front()->trigger();
        QVERIFY2(field.text() == "28", "Qt's line edit menu entry named as its paste does not paste");
    }

    void droppedTextIsRefusedByTheFields_data() {
        QTest::addColumn<bool>("ontoAField");
        // The two rows belong together: a refusal by the field proves something only if the same
        // drag is taken by an ordinary line edit.
        QTest::newRow("onto Maschen / 10cm, not focused") << true;
        // That the drag reaches a window of this process at all.
        QTest::newRow("onto a line edit of another window") << false;
    }

    void droppedTextIsRefusedByTheFields() {
        QFETCH(bool, ontoAField);
        Window window;
        // Focus starts in Edit3, so the drop target Edit1 is not the focused field.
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
        // Created after the target's window has been shown, as the watch needs its native window.
        const DragWatch watch(target);

        QProcess source;
        source.start(qEnvironmentVariable("TRIKOLAN_DRAG_SOURCE"), {"99999"});
        QVERIFY(source.waitForStarted(Patience()));
        QList<quint64> shown;
        // The source's window appears some time after the process starts, so the list is asked for
        // again until it is not empty.
        TRY_VERIFY(!(shown = xserver::ShownWindows(source.processId())).isEmpty());
        // Presses the button inside the source's window and keeps it down; the release further
        // below is the drop.
        QVERIFY(xserver::Xdotool(
            {"mousemove", "--window", QString::number(shown.front()), "30", "30", "mousedown", "1"}));
        TRY_VERIFY(source.canReadLine());
        QCOMPARE(source.readLine().trimmed(), "dragging");
        // Each try moves the pointer and then looks whether the drag has come over the target. The
        // button may be released only after that, or the drop would miss it.
        TRY_VERIFY(MoveOnto(target) && watch.ReachedTarget());
        QVERIFY(xserver::Xdotool({"mouseup", "1"}));
        TRY_VERIFY(source.canReadLine());
        const QByteArray verdict = source.readLine().trimmed();
        // The source's verdict and the window's own events arrive separately, so the end must be
        // seen on this side too before the text is compared.
        TRY_VERIFY(watch.Ended());
        if (ontoAField) {
            QCOMPARE(verdict, "refused");
            QVERIFY(Settled());
            QCOMPARE(target.text(), before);
        } else {
            QCOMPARE(verdict, "taken");
            // The text may arrive after the source has reported, so this waits for it.
            TRY_COMPARE(target.text(), "99999");
        }
        source.terminate();
        QVERIFY(source.waitForFinished(Patience()));
    }
};

// Creates the QApplication and runs each test slot, once per data row where it has a _data
// function. The moc output is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_MAIN(OutsideTextTest)
#include "outside_text_test.moc"
