// The window as a client of a Wayland compositor: it comes up at its fixed size, with the
// fixed size handed to the compositor as its least and greatest size, and keeps it, and its
// boxes leave it free, whatever Qt's own title bar, which always offers to minimise and
// maximise, is asked to do.
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <functional>

#include "Keyboard.h"
#include "ModalAnswerer.h"
#include "Patience.h"
#include "Unit1.h"
#include "boxes/MessageBoxes.h"
#include "program/Application.h"
#include "program/EndingSignals.h"
#include "widgets/EditField.h"

#include <X11/keysym.h>

namespace {

bool KeepsItsFixedSize(const QWindow& window, QSize size) {
    return window.size() == size && window.minimumSize() == size && window.maximumSize() == size;
}

// Asked as the title bar's maximise button asks: true once the compositor has answered
// and the window has its own size back; the compositor ends the connection of a window
// that keeps its size where it was given another. `meanwhile` runs right after the asking.
bool RefusesToMaximise(QWindow& window, const std::function<void()>& meanwhile = {}) {
    const QSize size = window.size();
    window.setWindowStates(window.windowStates() ^ Qt::WindowMaximized);
    if (meanwhile)
        meanwhile();
    return QTest::qWaitFor(
        [&] { return !(window.windowStates() & Qt::WindowMaximized) && KeepsItsFixedSize(window, size); },
        Patience());
}

// The window system plug-in Qt has loaded into a process, once it has loaded one.
QString LoadedPlatform(qint64 processId) {
    QFile maps(QString("/proc/%1/maps").arg(processId));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    const QByteArray mapped = maps.readAll();
    // Qt tries one after the other; the one that failed stays loaded.
    if (mapped.contains("/libqwayland-"))
        return "wayland";
    if (mapped.contains("/libqxcb.so"))
        return "xcb";
    return {};
}

} // namespace

class WaylandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        trikolan::program::SetUpApplication(*qApp);
        QCOMPARE(QGuiApplication::platformName(), "wayland");
    }

    void windowKeepsItsFixedSize() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, Patience()));
        const QWindow& window = *form.windowHandle();
        QCOMPARE(window.title(), "Trikolan 1.0");
        QCOMPARE(window.size(), QSize(651, 442));
        QCOMPARE(window.minimumSize(), QSize(651, 442));
        QCOMPARE(window.maximumSize(), QSize(651, 442));
        QVERIFY(!(window.flags() & Qt::WindowMaximizeButtonHint));
    }

    void windowRefusesToMaximise() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, Patience()));
        QVERIFY(RefusesToMaximise(*form.windowHandle()));
        QVERIFY(!form.isMaximized());
    }

    // Started as a desktop starts it, with or without a platform chosen by the user; on
    // GNOME, through Xwayland where it can.
    void programChoosesItsWindowSystem_data() {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("loaded");
        const QString gnomeGets = qEnvironmentVariableIsSet("DISPLAY") ? "xcb" : "wayland";
        QTest::newRow("GNOME") << "GNOME"
                               << "" << gnomeGets;
        QTest::newRow("Ubuntu's GNOME") << "ubuntu:GNOME"
                                        << "" << gnomeGets;
        QTest::newRow("GNOME, Wayland chosen") << "GNOME"
                                               << "wayland"
                                               << "wayland";
        QTest::newRow("another desktop") << "KDE"
                                         << ""
                                         << "wayland";
    }
    void programChoosesItsWindowSystem() {
        QFETCH(QString, desktop);
        QFETCH(QString, chosen);
        QFETCH(QString, loaded);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A desktop's Wayland session, where Qt itself picks Wayland.
        environment.insert("XDG_SESSION_TYPE", "wayland");
        environment.insert("XDG_CURRENT_DESKTOP", desktop);
        environment.remove("QT_QPA_PLATFORM");
        if (!chosen.isEmpty())
            environment.insert("QT_QPA_PLATFORM", chosen);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(qEnvironmentVariable("TRIKOLAN_PROGRAM"));
        QVERIFY(program.waitForStarted(Patience()));
        TRY_COMPARE(LoadedPlatform(program.processId()), loaded);
        // It may still be starting, before it ends itself on a signal.
        program.kill();
        QVERIFY(program.waitForFinished(Patience()));
    }

    // A box minimised from the title bar could never be brought back, and would leave the
    // window blocked: it counts as answered instead.
    void boxKeepsItsSizeAndNeverBlocksTheWindow() {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, Patience()));
        bool fixedSize = false, refusedToMaximise = false, closed = false;
        ModalAnswerer answerer;
        answerer.whileBoxOpen = [&](QMessageBox& box) {
            QWindow& window = *box.windowHandle();
            fixedSize = KeepsItsFixedSize(window, box.size()) &&
                        !(window.flags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
            // The box fits itself to its text on every layout request, which may come at any
            // time: here while the compositor has yet to answer, and once it has maximised it.
            const auto fit = [&] {
                QEvent layoutRequest(QEvent::LayoutRequest);
                QCoreApplication::sendEvent(&box, &layoutRequest);
            };
            const auto fitWhenMaximised =
                QObject::connect(&window, &QWindow::windowStateChanged, &box, [&](Qt::WindowState state) {
                    if (state == Qt::WindowMaximized)
                        fit();
                });
            refusedToMaximise = RefusesToMaximise(window, fit);
            QObject::disconnect(fitWhenMaximised);
            window.setWindowState(Qt::WindowMinimized);
            closed = QTest::qWaitFor([&] { return !box.isVisible(); }, Patience());
        };
        trikolan::boxes::ShowError("Kein Drucker");
        QCOMPARE(answerer.boxes.size(), 1);
        QVERIFY(fixedSize);
        QVERIFY(refusedToMaximise);
        QVERIFY(closed);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(form.isVisible());
    }

    // A key typed once the box has gone after OK reaches the field it went back to. When the
    // compositor gives the keyboard back is its own affair: under load mutter took a key
    // typed before that for the closed box's.
    void keyTypedRightAfterABoxReachesTheField() {
        // weston's keys come through the X server it draws on, which on a loaded machine has
        // let a key go astray before the box even opened; mutter takes them as its own.
        if (qEnvironmentVariable("XDG_CURRENT_DESKTOP") != QLatin1String("GNOME"))
            QSKIP("keys reach weston only through another X server");
        QVERIFY(keyboard::Attach());
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, Patience()));
        TRY_VERIFY(form.isActiveWindow());
        form.Edit1->setText("9");
        form.Edit1->setFocus(Qt::TabFocusReason);
        bool boxHadTheKeyboard = false, closedByOk = false;
        ModalAnswerer answerer;
        answerer.whileBoxOpen = [&](QMessageBox& box) {
            boxHadTheKeyboard = QTest::qWaitFor([&] { return box.isActiveWindow(); }, Patience());
            closedByOk =
                keyboard::Press({XK_Return}) && QTest::qWaitFor([&] { return !box.isVisible(); }, Patience());
        };
        QVERIFY(keyboard::Press({XK_Tab}));
        // Done once the box has been answered and its run has ended.
        TRY_COMPARE(answerer.boxes.size(), 1);
        TRY_VERIFY(form.isActiveWindow());
        QVERIFY(keyboard::Press({XK_3}));
        QVERIFY(boxHadTheKeyboard);
        QVERIFY(closedByOk);
        // The key may come before or after the field's text is selected again: either way it
        // is not lost.
        TRY_VERIFY2(form.Edit1->text().endsWith(QLatin1Char('3')), qPrintable(form.Edit1->text()));
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
    }
};

// The test ends as the program does, in time even when Qt's Wayland plug-in waits for good
// on its thread as the application goes.
int main(int argc, char** argv) {
    int status = 0;
    {
        QApplication application(argc, argv);
        QApplication::setAttribute(Qt::AA_Use96Dpi, true); // as QTEST_MAIN has it
        WaylandTest test;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&test, argc, argv);
        trikolan::program::EndInTime(status);
    }
    trikolan::program::DieOfEndingSignal();
    return status;
}
#include "wayland_test.moc"
