#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <csignal>

#include "Patience.h"
#include "SchedulerRelay.h"
#include "TestScheduler.h"
#include "XServer.h"

Q_DECLARE_METATYPE(SchedulerRelay::Rules)

namespace {

constexpr char Queue[] = "Trikolan_Test"; // the default printer, which the dialog opens on

// A click at a point of the main window's client area, as the mouse makes it.
bool ClickAt(quint64 window, int x, int y) {
    return xserver::Xdotool({"mousemove", "--window", QString::number(window), QString::number(x),
                             QString::number(y), "click", "1"});
}

// A window of the process other than its main window: the print dialog here.
quint64 OtherWindow(qint64 processId, quint64 mainWindow) {
    for (const quint64 window : xserver::ShownWindows(processId))
        if (window != mainWindow)
            return window;
    return 0;
}

} // namespace

// The program as it ends from outside.
class EndingTest : public QObject {
    Q_OBJECT

private slots:
    // The relay in front of the scheduler holds back something the program waits on, at a
    // moment after the job was asked for; once the program has gone, it lets everything
    // through, as a scheduler that was only slow would.
    void signalDuringASendCancelsTheJobAndEndsByThatSignal_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<SchedulerRelay::Rules>("rules");
        const SchedulerRelay::Rules documentHeldBack{.requestCutIn = IPP_OP_SEND_DOCUMENT};
        const SchedulerRelay::Rules wholeDocumentUnanswered{.requestCutIn = IPP_OP_SEND_DOCUMENT,
                                                            .requestCutAfter = 3000};
        SchedulerRelay::Rules cancelUnanswered = wholeDocumentUnanswered;
        cancelUnanswered.answerHeldTo = IPP_OP_CANCEL_JOB;
        QTest::newRow("SIGTERM") << SIGTERM << documentHeldBack;
        QTest::newRow("SIGINT") << SIGINT << documentHeldBack;
        QTest::newRow("SIGHUP") << SIGHUP << documentHeldBack;
        QTest::newRow("SIGTERM, no answer to the job's creation")
            << SIGTERM << SchedulerRelay::Rules{.answerHeldTo = IPP_OP_CREATE_JOB};
        // No wait of the program's own runs out: only the signal ends it.
        QTest::newRow("SIGTERM, the answer to the job's creation never ending")
            << SIGTERM << SchedulerRelay::Rules{.answerHeldTo = IPP_OP_CREATE_JOB, .answerTrickles = true};
        QTest::newRow("SIGTERM, the whole document sent, no answer") << SIGTERM << wholeDocumentUnanswered;
        SchedulerRelay::Rules stateNeverComing = wholeDocumentUnanswered;
        stateNeverComing.answerHeldTo = IPP_OP_GET_JOB_ATTRIBUTES;
        stateNeverComing.answerTrickles = true;
        QTest::newRow("SIGTERM, the whole document sent, the job's state never coming")
            << SIGTERM << stateNeverComing;
        QTest::newRow("SIGTERM, no answer to the cancel either") << SIGTERM << cancelUnanswered;
    }

    void signalDuringASendCancelsTheJobAndEndsByThatSignal() {
        QFETCH(int, signal);
        QFETCH(SchedulerRelay::Rules, rules);
        SchedulerRelay relay(rules);
        const int before = NewestJob(Queue).id;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CUPS_SERVER", QString::fromLatin1(relay.Address()));
        program.setProcessEnvironment(environment);
        program.start(qEnvironmentVariable("TRIKOLAN_PROGRAM"), {});
        QVERIFY(program.waitForStarted(Patience()));
        quint64 window = 0;
        TRY_VERIFY((window = xserver::ProgramWindow(program.processId())) != 0);
        TRY_COMPARE(xserver::FocusedWindow(), window);

        QVERIFY(ClickAt(window, 360, 17)); // "Berechnen"
        QVERIFY(ClickAt(window, 360, 47)); // "Drucken"
        quint64 dialog = 0;
        TRY_VERIFY((dialog = OtherWindow(program.processId(), window)) != 0);
        TRY_COMPARE(xserver::FocusedWindow(), dialog);
        QVERIFY(xserver::Xdotool({"key", "Return"}));
        TRY_VERIFY(relay.HeldAnAnswer() || relay.TookAWholeCutRequest());

        const auto pid = static_cast<pid_t>(program.processId());
        QVERIFY(pid > 0); // kill(0) would signal the whole process group
        QVERIFY(::kill(pid, signal) == 0);
        TRY_COMPARE(program.state(), QProcess::NotRunning);
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QCOMPARE(program.exitCode(), signal);

        // The program ended only once the job was cancelled, or its cancel at least sent.
        const QueuedJob left = NewestJob(Queue);
        QVERIFY(left.id > before);
        QCOMPARE(left.state, IPP_JSTATE_CANCELED);
        // What the program had sent of the job must not print when it reaches the scheduler.
        relay.Release();
        TRY_VERIFY(relay.Idle());
        const QueuedJob job = NewestJob(Queue);
        QCOMPARE(job.id, left.id);
        QCOMPARE(job.state, IPP_JSTATE_CANCELED);
    }
};

QTEST_MAIN(EndingTest)
#include "ending_test.moc"
