#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>

#include "Patience.h"
#include "PrintSystem.h"
#include "XServer.h"

namespace {

// The operation attributes every IPP request opens with; the two bytes of its operation
// stand six bytes before them.
const QByteArray OperationAttributes = QByteArray("\x01\x47\x00\x12", 4) + "attributes-charset";
constexpr char SendDocument = 0x06;
const QByteArray Post = "POST ";

// The program's way to the test scheduler. It passes everything on, except that from the
// first request that sends a job's document it takes what the program sends and passes on
// nothing more: the job has been created and waits for its document, and the program
// waits for the scheduler, as when the scheduler stops while a job is being sent.
class SchedulerThatStopsAtTheDocument : public QObject {
public:
    SchedulerThatStopsAtTheDocument() {
        const QString scheduler = qEnvironmentVariable("CUPS_SERVER");
        m_host = scheduler.section(':', 0, 0);
        m_port = static_cast<quint16>(scheduler.section(':', 1).toUInt());
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, &SchedulerThatStopsAtTheDocument::Accept);
    }

    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    bool HoldsADocument() const { return m_holdsADocument; }

private:
    struct Link {
        QTcpSocket* program;
        QTcpSocket* scheduler;
        QByteArray unsent;
        bool holding = false;
    };

    void Accept() {
        while (QTcpSocket* program = m_server.nextPendingConnection()) {
            auto* scheduler = new QTcpSocket(program);
            scheduler->connectToHost(m_host, m_port);
            auto& link = *m_links.emplace_back(std::make_unique<Link>(Link{program, scheduler, {}}));
            connect(program, &QTcpSocket::readyRead, this, [this, &link] { FromProgram(link); });
            connect(scheduler, &QTcpSocket::readyRead, program,
                    [&link] { link.program->write(link.scheduler->readAll()); });
            connect(program, &QTcpSocket::disconnected, scheduler, &QTcpSocket::disconnectFromHost);
            connect(scheduler, &QTcpSocket::disconnected, program, &QTcpSocket::disconnectFromHost);
        }
    }

    // Each request is let through once its operation is known, up to the one that sends a
    // document; a request's start is held back until then.
    void FromProgram(Link& link) {
        link.unsent += link.program->readAll();
        while (!link.holding) {
            const qsizetype request = link.unsent.indexOf(Post);
            if (request < 0)
                return Pass(link, link.unsent.size() - StartOfARequest(link.unsent));
            const qsizetype operation = link.unsent.indexOf(OperationAttributes, request);
            if (operation < 0)
                return Pass(link, request);
            if (operation >= request + 6 && link.unsent[operation - 5] == SendDocument) {
                Pass(link, request);
                link.holding = m_holdsADocument = true;
                return;
            }
            Pass(link, operation + OperationAttributes.size());
        }
    }

    // How many of the last bytes may begin a request that has not fully arrived.
    static qsizetype StartOfARequest(const QByteArray& bytes) {
        for (qsizetype length = Post.size() - 1; length > 0; --length)
            if (bytes.endsWith(Post.left(length)))
                return length;
        return 0;
    }

    static void Pass(Link& link, qsizetype length) {
        link.scheduler->write(link.unsent.left(length));
        link.unsent.remove(0, length);
    }

    QString m_host;
    quint16 m_port = 0;
    std::vector<std::unique_ptr<Link>> m_links;
    bool m_holdsADocument = false;
    QTcpServer m_server; // last: its sockets go before the links that name them
};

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
    void signalDuringASendCancelsTheJobAndEndsByThatSignal_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void signalDuringASendCancelsTheJobAndEndsByThatSignal() {
        QFETCH(int, signal);
        SchedulerThatStopsAtTheDocument scheduler;
        const qsizetype jobsBefore = ReceivedJobs().size();
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CUPS_SERVER", scheduler.Address());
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
        TRY_VERIFY(scheduler.HoldsADocument());

        const auto pid = static_cast<pid_t>(program.processId());
        QVERIFY(pid > 0); // kill(0) would signal the whole process group
        QVERIFY(::kill(pid, signal) == 0);
        TRY_COMPARE(program.state(), QProcess::NotRunning);
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QCOMPARE(program.exitCode(), signal);

        const QList<PrintJob> jobs = ReceivedJobs().mid(jobsBefore);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].state, "canceled");
    }
};

QTEST_MAIN(EndingTest)
#include "ending_test.moc"
