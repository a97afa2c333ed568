#include <QElapsedTimer>
#include <QPrintDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cups/cups.h>

#include <condition_variable>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <utility>

#include "ModalAnswerer.h"
#include "PdfPages.h"
#include "PrintDialogParts.h"
#include "PrintSystem.h"
#include "SchedulerRelay.h"
#include "Window.h"
#include "widgets/RichEdit.h"

#include <sys/socket.h>

namespace {

// Run once right after the printing library has written a document to the scheduler, and
// once right after it has connected to it.
std::function<void()> s_afterDocument;
std::function<void()> s_afterConnecting;
// Run on each connection the printing library makes.
std::function<void(http_t*)> s_onConnection;

} // namespace

// Take the place of libcups' own for the printing library, which the test loads into its
// process, so that the test can act at the moment the whole document has gone out.
extern "C" Q_DECL_EXPORT ssize_t httpWrite2(http_t* http, const char* buffer, size_t length) {
    using Write = ssize_t (*)(http_t*, const char*, size_t);
    static const auto write = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "httpWrite2"));
    static bool inDocument = false;
    inDocument = inDocument || (length >= 4 && std::memcmp(buffer, "%PDF", 4) == 0);
    const ssize_t written = write(http, buffer, length);
    // The request's last byte flushes what libcups kept back.
    if (inDocument && httpGetRemaining(http) == 0) {
        inDocument = false;
        if (s_afterDocument)
            std::exchange(s_afterDocument, nullptr)();
    }
    return written;
}

extern "C" Q_DECL_EXPORT http_t* httpConnect2(const char* host, int port, http_addrlist_t* addresses,
                                              int family, http_encryption_t encryption, int blocking,
                                              int milliseconds, int* cancel) {
    using Connect = http_t* (*)(const char*, int, http_addrlist_t*, int, http_encryption_t, int, int, int*);
    static const auto connect = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "httpConnect2"));
    http_t* http = connect(host, port, addresses, family, encryption, blocking, milliseconds, cancel);
    if (http && s_onConnection)
        s_onConnection(http);
    if (s_afterConnecting)
        std::exchange(s_afterConnecting, nullptr)();
    return http;
}

namespace {

// When the test stops the scheduler.
enum class Stop { BeforeDrucken, WhileTheDialogIsOpen, AtTheFinishOfTheDocument };

// The program's promise: a scheduler that does not answer is reported within ten seconds.
const qint64 HangBoundMs = 10000 * qEnvironmentVariable("TRIKOLAN_SLOWDOWN", "1").toLongLong();

pid_t SchedulerPid() {
    return qEnvironmentVariableIntValue("TRIKOLAN_CUPSD_PID");
}

// The state letter in /proc/<pid>/stat, after the parenthesised command name.
char ProcessState(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '\0';
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && end + 2 < line.size() ? line[end + 2] : '\0';
}

// Stops the test scheduler as a hung one would be, and lets it go on at the latest well after
// the hang bound, so that a program that waits on it without end still comes back and fails.
class StoppedScheduler {
public:
    StoppedScheduler()
        : m_pid(SchedulerPid()) {
        ::kill(m_pid, SIGSTOP);
        m_watchdog = std::thread([this] {
            std::unique_lock lock(m_mutex);
            m_resume.wait_for(lock, std::chrono::milliseconds(HangBoundMs + 10000),
                              [this] { return m_resumed; });
            ::kill(m_pid, SIGCONT);
        });
    }

    ~StoppedScheduler() { Resume(); }
    StoppedScheduler(const StoppedScheduler&) = delete;
    StoppedScheduler& operator=(const StoppedScheduler&) = delete;

    bool IsStopped() const { return ProcessState(m_pid) == 'T'; }

    void Resume() {
        {
            const std::lock_guard lock(m_mutex);
            m_resumed = true;
        }
        m_resume.notify_all();
        if (m_watchdog.joinable())
            m_watchdog.join();
    }

private:
    pid_t m_pid;
    std::mutex m_mutex;
    std::condition_variable m_resume;
    bool m_resumed = false;
    std::thread m_watchdog;
};

// A folder on a small file system of its own, filled to the last block. Mounting needs root,
// or sudo without a password.
class FullFolder {
public:
    FullFolder() {
        const QStringList mount{"mount", "-t", "tmpfs", "-o", "size=64k,mode=1777", "tmpfs", m_folder.path()};
        m_mounted = m_folder.isValid() && Privileged(mount);
        if (m_mounted)
            Fill();
    }

    ~FullFolder() {
        if (m_mounted)
            Privileged({"umount", m_folder.path()});
    }

    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    bool IsMounted() const { return m_mounted; }
    QString Path() const { return m_folder.path(); }

    // Whether even one more byte finds no room.
    bool IsFull() const {
        const QByteArray probe = QDir(Path()).filePath("probe").toLocal8Bit();
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return true;
        const bool written = ::write(fd, "x", 1) == 1 && ::fsync(fd) == 0;
        ::close(fd);
        ::unlink(probe.constData());
        return !written;
    }

private:
    static bool Privileged(QStringList command) {
        if (::geteuid() != 0)
            command.prepend("-n");
        const QString program = ::geteuid() == 0 ? command.takeFirst() : QStringLiteral("sudo");
        return Administer(program, command);
    }

    void Fill() const {
        const QByteArray filler = QDir(Path()).filePath("filler").toLocal8Bit();
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const QByteArray block(512, '\0');
        while (fd >= 0 && ::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
        }
        ::close(fd);
    }

    QTemporaryDir m_folder;
    bool m_mounted = false;
};

// Sets an environment variable for as long as it lives.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QString& value)
        : m_name(name)
        , m_before(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value.toLocal8Bit());
    }

    ~ScopedEnvironment() {
        if (m_wasSet)
            qputenv(m_name, m_before);
        else
            qunsetenv(m_name);
    }

    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    QByteArray m_before;
    bool m_wasSet;
};

// Points libcups in this process, and so the printing library, at another scheduler for as
// long as it lives.
class ScopedServer {
public:
    explicit ScopedServer(const QByteArray& server) { cupsSetServer(server.constData()); }
    ~ScopedServer() { cupsSetServer(nullptr); }
    ScopedServer(const ScopedServer&) = delete;
    ScopedServer& operator=(const ScopedServer&) = delete;
};

// The largest request the test scheduler takes, as with-cups.sh was told it ("64k").
qsizetype MaxRequestSize() {
    const QString size = qEnvironmentVariable("TRIKOLAN_CUPS_MAX_REQUEST_SIZE");
    const qsizetype factor = size.endsWith('k') ? 1024 : (size.endsWith('m') ? 1024 * 1024 : 1);
    return QStringView(size).left(factor > 1 ? size.size() - 1 : size.size()).toLongLong() * factor;
}

// Lines of letters no compression shrinks much, longer in all than the given size.
QString TextOfMoreThan(qsizetype size) {
    QRandomGenerator letters(18);
    QString text;
    while (text.size() <= size) {
        for (int i = 0; i < 60; ++i)
            text += QChar('a' + letters.bounded(26));
        text += '\n';
    }
    return text;
}

// The application's error box: caption, error icon, one OK, the text with one full stop.
bool IsErrorBox(const ModalAnswerer::Seen& box, const QString& startOfText) {
    const bool is = box.text.startsWith(startOfText) && box.text.endsWith('.') && !box.text.endsWith("..") &&
                    box.caption == "Trikolan" && box.icon == QMessageBox::Critical &&
                    box.buttons == QStringList{"OK"};
    if (!is)
        qWarning() << "not the error box for" << startOfText << ":" << box.caption << box.icon << box.buttons
                   << box.text;
    return is;
}

} // namespace

Q_DECLARE_METATYPE(Stop)

// Failures between confirming the dialog and the print system taking the job. The last
// test ends the scheduler for good.
class PrintFailureTest : public PrintTest {
    Q_OBJECT

private slots:

    // A refusal of the job, not of the printer, with the scheduler's reason in German,
    // whatever the locale; and a printer that is gone by the time the job is asked for.
    void printerThatTakesNoJobIsReported_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("deletedWhileTheDialogIsOpen");
        QTest::addColumn<QString>("startOfText");
        QTest::addColumn<QString>("text");
        QTest::newRow("rejecting jobs")
            << "Trikolan_Reject" << false << "Das Drucksystem hat den Auftrag abgelehnt: "
            << "Das Drucksystem hat den Auftrag abgelehnt: Ziel „Trikolan_Reject“ "
               "akzeptiert keine Druckaufträge.";
        QTest::newRow("deleted while the dialog is open")
            << "Trikolan_Deleted" << true << "Ausgewählter Drucker ist ungültig"
            << "Ausgewählter Drucker ist ungültig: Der Drucker oder die Klasse existiert nicht.";
    }

    void printerThatTakesNoJobIsReported() {
        QFETCH(QString, printer);
        QFETCH(bool, deletedWhileTheDialogIsOpen);
        QFETCH(QString, startOfText);
        QFETCH(QString, text);
        if (deletedWhileTheDialogIsOpen)
            QVERIFY(AddRawQueue(printer));
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        bool deleted = false;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& print) {
            ChoosePrinter(print, printer);
            if (deletedWhileTheDialogIsOpen)
                deleted = DeleteQueue(printer);
        };
        Print(*window.form);
        QCOMPARE(deleted, deletedWhileTheDialogIsOpen);
        QCOMPARE(answerer.dialogsAnswered, 1);
        QCOMPARE(answerer.boxes.size(), 1);
        QVERIFY(IsErrorBox(answerer.boxes[0], startOfText));
        QCOMPARE(answerer.boxes[0].text, text);
        QCOMPARE(NewJobs().size(), 0);
    }

    // The scheduler stops as a hung one would, at a moment of the print: the program says so
    // in time, and once the scheduler answers again, printing works.
    void schedulerThatStopsIsReportedInTime_data() {
        QTest::addColumn<Stop>("stop");
        QTest::addColumn<QString>("thenChosen"); // a printer chosen after the stop, or none
        QTest::addColumn<int>("jobs");           // that the failed print left on the queue
        QTest::newRow("stopped before Drucken") << Stop::BeforeDrucken << QString() << 0;
        QTest::newRow("stopped while the dialog is open") << Stop::WhileTheDialogIsOpen << QString() << 0;
        QTest::newRow("stopped, then another printer chosen")
            << Stop::WhileTheDialogIsOpen << "Trikolan_PDF" << 0;
        // The document has gone out whole: the job is not taken for printed.
        QTest::newRow("stopped at the finish of the document")
            << Stop::AtTheFinishOfTheDocument << QString() << 1;
    }

    void schedulerThatStopsIsReportedInTime() {
        QFETCH(Stop, stop);
        QFETCH(QString, thenChosen);
        QFETCH(int, jobs);
        Window window;
        window.form->Button1->click();
        std::unique_ptr<StoppedScheduler> stopped;
        QElapsedTimer clock;
        // From the spooler's thread too: no events are run.
        const auto stopNow = [&] {
            stopped = std::make_unique<StoppedScheduler>();
            QElapsedTimer stopping;
            stopping.start();
            while (!stopped->IsStopped() && stopping.elapsed() < Patience())
                std::this_thread::yield();
            clock.start();
        };
        ModalAnswerer answerer;
        answerer.whilePrintDialogOpen = [&](QPrintDialog& print) {
            if (stop == Stop::WhileTheDialogIsOpen && !stopped) {
                stopNow();
                if (!thenChosen.isEmpty())
                    ChoosePrinter(print, thenChosen);
            }
        };
        qint64 reportedAfterMs = -1;
        answerer.whileBoxOpen = [&](QMessageBox&) { reportedAfterMs = clock.elapsed(); };
        if (stop == Stop::BeforeDrucken)
            stopNow();
        if (stop == Stop::AtTheFinishOfTheDocument)
            s_afterDocument = stopNow;
        Print(*window.form);
        QVERIFY2(stopped, "the print did not get as far as the stop");
        QVERIFY2(stopped->IsStopped(), "the program waited until the scheduler was let go on");
        stopped->Resume();
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes[0].text, "Das Drucksystem antwortet nicht.");
        QVERIFY(IsErrorBox(answerer.boxes[0], "Das Drucksystem antwortet nicht"));
        QVERIFY2(reportedAfterMs >= 0 && reportedAfterMs < HangBoundMs,
                 qPrintable(QString::number(reportedAfterMs)));
        QCOMPARE(NewJobs().size(), jobs);

        // Nothing is left hanging.
        answerer.whilePrintDialogOpen = nullptr;
        Print(*window.form);
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(NewJobs().size(), jobs + 1);
    }

    // A scheduler short of room refuses the document of a job it has created: the box says
    // so with its reason, and the job does not stay on the queue. A scheduler slower than
    // libcups' wait for the go-ahead refuses while the document is still going out, and
    // closes the connection under it.
    void documentTheSchedulerRefusesIsReportedAndItsJobCancelled_data() {
        QTest::addColumn<bool>("slowScheduler");
        QTest::addColumn<int>("timesTheLimit"); // the text's size
        QTest::newRow("answering at once") << false << 2;
        // Larger than what the sockets take ahead.
        QTest::newRow("answering after more than a second") << true << 4;
    }

    void documentTheSchedulerRefusesIsReportedAndItsJobCancelled() {
        QFETCH(bool, slowScheduler);
        QFETCH(int, timesTheLimit);
        const qsizetype limit = MaxRequestSize();
        QVERIFY2(limit > 0, "the test scheduler takes documents of any size");
        // The slow scheduler reads little of the document, and the program's socket takes
        // little of it ahead, so that the program is still sending when the answer comes.
        std::optional<SchedulerRelay> relay;
        if (slowScheduler)
            relay.emplace(SchedulerRelay::Rules{.answerHeldTo = IPP_OP_SEND_DOCUMENT,
                                                .answerHeldFor = std::chrono::milliseconds(1500),
                                                .requestCutIn = IPP_OP_SEND_DOCUMENT,
                                                .requestCutAfter = qint64{64} * 1024,
                                                .stall = true});
        const ScopedServer server(relay ? relay->Address() : qgetenv("CUPS_SERVER"));
        s_onConnection = [&](http_t* http) {
            const int small = 16384;
            if (relay)
                ::setsockopt(httpGetFd(http), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        };
        const auto forget = qScopeGuard([] { s_onConnection = nullptr; });
        Window window;
        window.form->RichEdit1->setPlainText(TextOfMoreThan(timesTheLimit * limit));
        ModalAnswerer answerer;
        Print(*window.form);
        if (relay)
            QVERIFY2(relay->AnsweredAnUnfinishedRequest(),
                     "the document had gone out before the answer came");
        QCOMPARE(answerer.boxes.size(), 1);
        QVERIFY(IsErrorBox(answerer.boxes[0], "Das Drucksystem hat den Auftrag abgelehnt: "));
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].state, "canceled");
        QVERIFY(!AnyJobLeft());
    }

    // The document is not written to the temporary folder, so all of it reaches the printer.
    void fullTemporaryFolderStillPrintsTheWholePage() {
        FullFolder full;
        if (!full.IsMounted())
            QSKIP("mounting a small file system needs root or sudo without a password");
        QVERIFY(full.IsFull());
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        {
            const ScopedEnvironment temporary("TMPDIR", full.Path());
            Print(*window.form);
        }
        QCOMPARE(answerer.dialogsAnswered, 1);
        QCOMPARE(answerer.boxes.size(), 0);
        const QList<PrintJob> jobs = NewJobs();
        QCOMPARE(jobs.size(), 1);
        const QList<PdfPage> pages = ReadPdfPages(jobs[0].document);
        QCOMPARE(pages.size(), 1);
        QVERIFY(!pages[0].isEmpty());
        QCOMPARE(pages[0].back().text, "Diese werden mit dem Endfaden verbunden und festgezogen. FERTIG.");
    }

    void vanishedPrinterWithoutADefaultIsReported() {
        QVERIFY(AddRawQueue("Trikolan_Vanishing"));
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        answerer.whilePrintDialogOpen = [](QPrintDialog& print) {
            ChoosePrinter(print, "Trikolan_Vanishing");
        };
        Print(*window.form);
        QCOMPARE(NewJobs().size(), 1);
        // Deleting the default queue leaves the scheduler without a default.
        QVERIFY(DeleteQueue("Trikolan_Vanishing"));
        QVERIFY(DeleteQueue("Trikolan_Test"));
        const auto restore = qScopeGuard([] {
            AddRawQueue("Trikolan_Test");
            Administer("lpadmin", {"-d", "Trikolan_Test"});
        });
        Print(*window.form);
        QCOMPARE(answerer.dialogsAnswered, 1);
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes[0].text, "Zur Zeit ist kein Standard-Drucker gewählt.");
        QVERIFY(IsErrorBox(answerer.boxes[0], "Zur Zeit ist kein Standard-Drucker gewählt"));
    }

    // Last: the scheduler does not come back.
    // The scheduler ends once the program has connected to it to check the confirmed printer:
    // the connection breaks under the program's request.
    void schedulerThatEndedIsReported() {
        Window window;
        window.form->Button1->click();
        ModalAnswerer answerer;
        bool ended = false;
        answerer.whilePrintDialogOpen = [&](QPrintDialog&) {
            s_afterConnecting = [&] {
                ::kill(SchedulerPid(), SIGTERM);
                ended = QTest::qWaitFor(
                    [] {
                        return ProcessState(SchedulerPid()) == 'Z' || ProcessState(SchedulerPid()) == '\0';
                    },
                    Patience());
            };
        };
        Print(*window.form);
        QVERIFY(ended);
        QCOMPARE(answerer.dialogsAnswered, 1);
        QCOMPARE(answerer.boxes.size(), 1);
        QVERIFY(IsErrorBox(answerer.boxes[0], "Das Drucksystem ist nicht erreichbar"));

        // The next "Drucken" finds it gone before any dialog.
        Print(*window.form);
        QCOMPARE(answerer.dialogsAnswered, 1);
        QCOMPARE(answerer.boxes.size(), 2);
        QCOMPARE(answerer.boxes[1].text, "Das Drucksystem ist nicht erreichbar.");
    }
};

QTEST_MAIN(PrintFailureTest)
#include "print_failure_test.moc"
