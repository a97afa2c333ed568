// What a window manager is told of the states the window and its boxes can take, and
// what comes of asking it to change them, as its window menu and keys (fluxbox) or a
// taskbar (the others) ask.
#include <QMessageBox>
#include <QProcess>
#include <QTest>

#include "ModalAnswerer.h"
#include "Patience.h"
#include "Window.h"
#include "XServer.h"
#include "widgets/EditField.h"

namespace {

QString WindowManager() {
    return qEnvironmentVariable("TRIKOLAN_WINDOW_MANAGER");
}

bool Run(const QString& program, const QStringList& arguments) {
    return QProcess::execute(program, arguments) == 0;
}

// How a window is enlarged: fluxbox's command, which its keys and window menu give, and
// the request a taskbar sends.
struct Enlarging {
    QString fluxboxCommand;
    QString states;
};

const Enlarging Maximising{"Maximize", "add,maximized_vert,maximized_horz"};
const Enlarging Fullscreen{"Fullscreen", "add,fullscreen"};

// fluxbox's command acts on the window with the input focus.
bool Request(WId window, const Enlarging& enlarging, bool asTaskbar = false) {
    if (!QTest::qWaitFor([&] { return xserver::Viewable(window); }, Patience()))
        return false;
    if (WindowManager() == "fluxbox" && !asTaskbar)
        return QTest::qWaitFor([&] { return xserver::FocusedWindow() == window; }, Patience()) &&
               Run("fluxbox-remote", {enlarging.fluxboxCommand});
    return Run("wmctrl", {"-i", "-r", QString::number(window), "-b", enlarging.states});
}

bool RequestMaximising(WId window) {
    return Request(window, Maximising);
}

bool HasState(WId window, const QString& state) {
    return xserver::Property(window, "_NET_WM_STATE").contains(state);
}

// A request that every window manager carries out, and that it carries out after all that
// was asked before: once it shows, the window manager has dealt with those.
bool WindowManagerCaughtUp(WId window) {
    const QString id = QString::number(window);
    return Run("wmctrl", {"-i", "-r", id, "-b", "add,above"}) &&
           QTest::qWaitFor([&] { return HasState(window, "_NET_WM_STATE_ABOVE"); }, Patience()) &&
           Run("wmctrl", {"-i", "-r", id, "-b", "remove,above"});
}

bool KeptItsSize(const QWidget& window, QSize size) {
    return !HasState(window.winId(), "MAXIMIZED") && !HasState(window.winId(), "FULLSCREEN") &&
           xserver::Geometry(window.winId()).size() == size && window.size() == size;
}

// Opens a warning box and runs `whileOpen` while it is open.
template <typename Action> bool WhileABoxIsOpen(TForm1& form, Action&& whileOpen) {
    form.Edit1->setText("9");
    form.Edit1->setFocus(Qt::TabFocusReason);
    ModalAnswerer answerer;
    answerer.whileBoxOpen = whileOpen;
    QTest::keyClick(form.Edit1, Qt::Key_Tab);
    return answerer.boxes.size() == 1;
}

// What a window of fixed size tells the window manager amiss, and what the window manager
// makes of it amiss: nothing when all is right.
QString FixedSizeFaults(WId id, QSize size, bool minimisable) {
    using xserver::Motif;
    QStringList faults;
    const QString motif = xserver::Property(id, "_MOTIF_WM_HINTS");
    if (xserver::MotifOffers(motif, Motif::Functions, Motif::Minimise) != minimisable ||
        xserver::MotifOffers(motif, Motif::Decorations, Motif::MinimiseButton) != minimisable)
        faults << "Motif hints with minimising wrong: " + motif;
    for (const unsigned function : {Motif::Resize, Motif::Maximise})
        if (xserver::MotifOffers(motif, Motif::Functions, function))
            faults << "Motif hints offer resizing or maximising: " + motif;
    for (const unsigned decoration : {Motif::ResizeHandles, Motif::MaximiseButton})
        if (xserver::MotifOffers(motif, Motif::Decorations, decoration))
            faults << "Motif hints draw resize handles or a maximise button: " + motif;
    const QString sizeHints = xserver::SizeHints(id);
    const QString fixed = QString("%1 by %2").arg(size.width()).arg(size.height());
    if (!sizeHints.contains("minimum size: " + fixed) || !sizeHints.contains("maximum size: " + fixed))
        faults << "size hints not fixed at " + fixed + ": " + sizeHints;
    if (WindowManager().isEmpty())
        return faults.join('\n');
    QString actions;
    if (!QTest::qWaitFor(
            [&] { return !(actions = xserver::Property(id, "_NET_WM_ALLOWED_ACTIONS")).isEmpty(); },
            Patience()))
        faults << "the window manager tells no allowed actions";
    // Whether a box can be minimised is the window manager's choice: openbox and KWin
    // minimise it all the same, and the window goes with it.
    if (minimisable && !actions.contains("_NET_WM_ACTION_MINIMIZE"))
        faults << "minimising not allowed: " + actions;
    if (actions.contains("_NET_WM_ACTION_MAXIMIZE") || actions.contains("_NET_WM_ACTION_RESIZE"))
        faults << "maximising or resizing allowed: " + actions;
    return faults.join('\n');
}

} // namespace

Q_DECLARE_METATYPE(Enlarging)

class WindowStatesTest : public GuiTest {
    Q_OBJECT

private slots:
    // The window offers minimising, a box does not; neither can be resized or maximised.
    void tellsItKeepsItsSize_data() {
        QTest::addColumn<bool>("box");
        QTest::newRow("window") << false;
        QTest::newRow("box") << true;
    }
    void tellsItKeepsItsSize() {
        QFETCH(bool, box);
        Window window;
        QString faults;
        if (!box)
            faults = FixedSizeFaults(window.form->winId(), {651, 442}, true);
        else
            QVERIFY(WhileABoxIsOpen(*window.form, [&](QMessageBox& opened) {
                faults = FixedSizeFaults(opened.winId(), opened.size(), false);
            }));
        QVERIFY2(faults.isEmpty(), qPrintable(faults));
    }

    void windowKeepsItsSizeWhenAskedToMaximise() {
        if (WindowManager().isEmpty())
            QSKIP("only a window manager maximises");
        Window window;
        TForm1& form = *window.form;
        QVERIFY(RequestMaximising(form.winId()));
        QVERIFY(WindowManagerCaughtUp(form.winId()));
        TRY_VERIFY(KeptItsSize(form, {651, 442}));
    }

    // Every time, as the keys and the taskbar ask in turn, and where it was.
    void windowTakesBackEveryEnlarging_data() {
        QTest::addColumn<Enlarging>("enlarging");
        QTest::newRow("maximise") << Maximising;
        QTest::newRow("fullscreen") << Fullscreen;
    }
    void windowTakesBackEveryEnlarging() {
        if (WindowManager().isEmpty())
            QSKIP("only a window manager enlarges");
        QFETCH(Enlarging, enlarging);
        Window window;
        TForm1& form = *window.form;
        const QRect frame = xserver::Frame(form.winId());
        for (int time = 1; time <= 4; ++time) {
            QVERIFY(Request(form.winId(), enlarging, time % 2 == 0));
            QVERIFY(WindowManagerCaughtUp(form.winId()));
            TRY_VERIFY2(
                KeptItsSize(form, {651, 442}),
                qPrintable(
                    QString("time %1: %2").arg(time).arg(xserver::Property(form.winId(), "_NET_WM_STATE"))));
            TRY_COMPARE(xserver::Frame(form.winId()), frame);
        }
    }

    void boxKeepsItsSizeWhenAskedToMaximise() {
        if (WindowManager().isEmpty())
            QSKIP("only a window manager maximises");
        Window window;
        bool kept = false;
        QRect before, after;
        QVERIFY(WhileABoxIsOpen(*window.form, [&](QMessageBox& box) {
            // The window manager frames the box after it shows, and the box is centred
            // again then.
            TRY_VERIFY2(xserver::CentredOnItsScreen(box),
                        qPrintable(QDebug::toString(xserver::Frame(box.winId()))));
            const QSize size = box.size();
            before = xserver::Frame(box.winId());
            kept = RequestMaximising(box.winId()) && WindowManagerCaughtUp(box.winId()) &&
                   QTest::qWaitFor([&] { return KeptItsSize(box, size); }, Patience());
            // Over its window, where it was.
            if (!QTest::qWaitFor([&] { return (after = xserver::Frame(box.winId())) == before; }, Patience()))
                qWarning() << "the box went from" << before << "to" << after;
        }));
        QVERIFY(kept);
        QCOMPARE(after, before);
    }

    // A box never leaves its window blocked with nothing in sight: minimised, it takes the
    // window with it; where the window manager offers no minimising of a box (mutter), a
    // request for it leaves both in sight.
    void minimisedBoxTakesTheWindowWithIt() {
        if (WindowManager().isEmpty())
            QSKIP("only a window manager minimises");
        Window window;
        TForm1& form = *window.form;
        const auto hidden = [](WId shown) { return HasState(shown, "_NET_WM_STATE_HIDDEN"); };
        bool offered = false, boxMinimised = false, windowMinimisedWithIt = false, windowRestored = false,
             boxRestoredWithIt = false, bothInSight = false;
        QVERIFY(WhileABoxIsOpen(form, [&](QMessageBox& box) {
            const WId id = box.winId();
            QString actions;
            if (!QTest::qWaitFor(
                    [&] {
                        return xserver::Viewable(id) &&
                               !(actions = xserver::Property(id, "_NET_WM_ALLOWED_ACTIONS")).isEmpty();
                    },
                    Patience()))
                return;
            // fluxbox minimises whatever its list says.
            offered = actions.contains("_NET_WM_ACTION_MINIMIZE") || WindowManager() == "fluxbox";
            if (!offered) {
                bothInSight = xserver::Xdotool({"windowminimize", QString::number(id)}) &&
                              WindowManagerCaughtUp(id) && !hidden(id) && !hidden(form.winId());
                return;
            }
            // fluxbox now and then drops the request for a window it has only just mapped.
            boxMinimised = QTest::qWaitFor(
                [&] {
                    if (!hidden(id))
                        xserver::Xdotool({"windowminimize", QString::number(id)});
                    return hidden(id);
                },
                Patience());
            windowMinimisedWithIt = QTest::qWaitFor([&] { return hidden(form.winId()); }, Patience());
            // Brought back from the taskbar, the window brings the box back with it.
            xserver::Xdotool({"windowactivate", QString::number(form.winId())});
            windowRestored = QTest::qWaitFor([&] { return !hidden(form.winId()); }, Patience());
            boxRestoredWithIt = QTest::qWaitFor([&] { return !hidden(id) && box.isVisible(); }, Patience());
        }));
        if (!offered) {
            QVERIFY(bothInSight);
            return;
        }
        QVERIFY(boxMinimised);
        QVERIFY(windowMinimisedWithIt);
        QVERIFY(windowRestored);
        QVERIFY(boxRestoredWithIt);
    }
};

QTEST_MAIN(WindowStatesTest)
#include "window_states_test.moc"
