/*
 * Starts the finished program as a child process and judges it from outside: by its X window, its
 * entries under /proc, its error output and its exit status. A typical test waits until
 * ProgramWindow finds the window, examines the running process, clicks "Ende" and then checks the
 * exit code. The paths of the program and of a helper with a held event loop come from environment
 * variables. Qt Test runs the slots in the order they are declared, which the first test relies
 * on, since it needs a process that has had no active window.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <memory>

#include "Patience.h"
#include "Window.h"
#include "XServer.h"
#include "program/Application.h"
#include "widgets/EditField.h"

namespace {

// Ends the program as a user does, with "Ende".
void ClickEnde(quint64 window) {
    // A failed check returns from this helper, not from the calling test; the callers go on to
    // wait for the program's end.
    QVERIFY(xserver::ClickAt(window, ClickPoint(&TForm1::Button3)));
}

// The processes whose environment holds an entry, such as a HOME no other process has.
QStringList ProcessesWith(const QByteArray& entry) {
    // Lists the matches as "pid: command line", so a failed comparison shows what was left
    // running. Processes whose environment may not be read are passed over.
    QStringList found;
    for (const QString& pid : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
        QFile environment("/proc/" + pid + "/environ");
        // The entries are separated by NUL bytes. Comparing whole entries keeps HOME=/tmp/a from
        // matching HOME=/tmp/ab.
        if (environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(entry)) {
            QFile command("/proc/" + pid + "/cmdline");
            command.open(QIODevice::ReadOnly);
            found << pid + ": " + QString::fromLocal8Bit(command.readAll().replace('\0', ' '));
        }
    }
    return found;
}

// The files of the libraries a process has mapped.
QStringList MappedLibraries(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList files;
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // The path is the end of the line, from its first slash on. A library is mapped in several
        // pieces, so its name turns up repeatedly and is kept once; ".so" anywhere in the name
        // lets versioned files such as libcups.so.2 through.
        const QString file = QFileInfo(QString::fromLocal8Bit(line.mid(line.indexOf('/')))).fileName();
        if (line.contains('/') && file.contains(".so") && !files.contains(file))
            files << file;
    }
    return files;
}

bool MapsAny(const QStringList& libraries, const QString& prefix) {
    return std::any_of(libraries.begin(), libraries.end(),
                       [&](const QString& library) { return library.startsWith(prefix); });
}

// A session bus of the test's own, listening where it is told to.
class SessionBus {
public:
    explicit SessionBus(const QString& socket) {
        // With --nofork the daemon stays the child that terminate() reaches. It prints its address
        // on standard output, so the first line both gives the address and shows that the bus is
        // up. If none comes in time, address stays empty, which the caller has to check.
        m_daemon.start("dbus-daemon",
                       {"--session", "--nofork", "--print-address=1", "--address=unix:path=" + socket});
        if (m_daemon.waitForReadyRead(Patience()))
            address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~SessionBus() {
        // Qt keeps connections by name. Without this, the next SessionBus would be handed the old
        // "probe" connection to a daemon that has ended.
        QDBusConnection::disconnectFromBus("probe");
        m_daemon.terminate();
        m_daemon.waitForFinished(Patience());
    }
    // One object owns the daemon and the name "probe", so it must not be copied.
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // Whether a process has a connection to the bus.
    bool Connects(qint64 pid) const {
        // Returns the existing connection when "probe" is already open, so repeated calls while
        // waiting do not pile up connections.
        QDBusConnection bus = QDBusConnection::connectToBus(address, "probe");
        const QStringList names = bus.interface()->registeredServiceNames();
        return std::any_of(names.begin(), names.end(), [&](const QString& name) {
            // Every connection has a unique name beginning with a colon, whether or not it also
            // claims a readable one, so looking at these alone finds any process on the bus.
            return name.startsWith(':') && bus.interface()->servicePid(name).value() == pid;
        });
    }

    QString address;

private:
    QProcess m_daemon;
};

// The program started under a shell's limit ends by itself with status 1 and says why.
void ExpectRefusedStart(const QString& limit, const QString& reason) {
    QProcess program;
    // The argument after the command becomes $0. exec replaces the shell, so the limit carries
    // over while the exit status and error output are the program's own; if the limit cannot be
    // set, the program is not started.
    program.start("/bin/sh", {"-c", limit + " && exec \"$0\"", qEnvironmentVariable("TRIKOLAN_PROGRAM")});
    const bool ended = program.waitForFinished(Patience());
    // A program that hangs is killed before the check below leaves the function.
    if (!ended)
        program.kill();
    QVERIFY(ended);
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    // The exit code counts as a status only after a normal exit; after a signal it would be the
    // signal's number.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(errors.contains(reason), qPrintable(errors));
}

} // namespace

// The program as it starts from its entry and as it ends.
class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    // No fixture window: the first test needs a process in which no window was active yet.
    void initTestCase() { trikolan::program::SetUpApplication(*qApp); }

    // First, while no window of this process has been active yet.
    void firstShownWindowHasItsFirstFieldFocusedAndSelected() {
        TForm1 form;
        trikolan::program::ShowMainWindow(form);
        TRY_COMPARE(QApplication::focusWidget(), form.Edit3);
        QCOMPARE(form.Edit3->selectedText(), "28");
        // The typed 3 replaces the selected "28". Without the selection it would join the old
        // text, as in "283" or "328".
        QVERIFY(xserver::Xdotool({"key", "3"}));
        TRY_COMPARE(form.Edit3->text(), "3");
    }

    void programNamesItselfAndTakesTheFocus() {
        QProcess program;
        program.start(qEnvironmentVariable("TRIKOLAN_PROGRAM"), {});
        QVERIFY(program.waitForStarted(Patience()));
        quint64 window = 0;
        // The window appears some time after the process starts. The assignment inside the
        // condition keeps the id for the checks below.
        TRY_VERIFY((window = xserver::ProgramWindow(program.processId())) != 0);
        // The quotation marks belong to the expected value. The title carries the version, the
        // icon name does not.
        QCOMPARE(xserver::Property(window, "WM_NAME"), "\"Trikolan 1.0\"");
        QCOMPARE(xserver::Property(window, "_NET_WM_NAME"), "\"Trikolan 1.0\"");
        QCOMPARE(xserver::Property(window, "WM_ICON_NAME"), "\"Trikolan\"");
        QCOMPARE(xserver::Property(window, "_NET_WM_ICON_NAME"), "\"Trikolan\"");
        TRY_COMPARE(xserver::FocusedWindow(), window);
        ClickEnde(window);
        QVERIFY(program.waitForFinished(Patience()));
        QCOMPARE(program.exitCode(), 0);
    }

    // A start maps neither the print support nor libcups; the first "Drucken" brings them.
    void printingLibraryIsLoadedWhenTheProgramFirstPrints() {
        QTemporaryDir nowhere;
        QVERIFY(nowhere.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No print system: "Drucken" then reports, from the printing library, that there
        // is no printer.
        environment.insert("CUPS_SERVER", nowhere.filePath("cups.sock"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(qEnvironmentVariable("TRIKOLAN_PROGRAM"), {});
        QVERIFY(program.waitForStarted(Patience()));
        quint64 window = 0;
        TRY_VERIFY((window = xserver::ProgramWindow(program.processId())) != 0);
        const QStringList atStart = MappedLibraries(program.processId());
        // Shows that the list was really read; an empty one would pass the three negative checks
        // below unnoticed.
        QVERIFY2(MapsAny(atStart, "libQt6Widgets"), qPrintable(atStart.join(' ')));
        QVERIFY2(!MapsAny(atStart, "trikolan-printing"), qPrintable(atStart.join(' ')));
        QVERIFY2(!MapsAny(atStart, "libQt6PrintSupport"), qPrintable(atStart.join(' ')));
        QVERIFY2(!MapsAny(atStart, "libcups"), qPrintable(atStart.join(' ')));

        QVERIFY(xserver::ClickAt(window, ClickPoint(&TForm1::Button2)));
        // The anchored pattern matches the report's title but not the main window's "Trikolan
        // 1.0". Waiting for the report makes sure that the library is in place before the maps are
        // read again.
        TRY_VERIFY(xserver::ProgramWindow(program.processId(), "^Trikolan$") != 0);
        const QStringList printing = MappedLibraries(program.processId());
        QVERIFY2(MapsAny(printing, "trikolan-printing.so"), qPrintable(printing.join(' ')));
        QVERIFY2(MapsAny(printing, "libcups"), qPrintable(printing.join(' ')));
        // The report is still open, so the program is killed instead of ended by "Ende", and its
        // exit code is not checked.
        program.kill();
        QVERIFY(program.waitForFinished(Patience()));
    }

    void programLeavesNoProcessAndNoFileBehind_data() {
        // The column is a keyword that the test takes apart, not an address: "address" passes the
        // bus by variable, and the two that begin with "runtime folder" set the folder, one with a
        // bus in it and one without.
        QTest::addColumn<QString>("bus");
        QTest::newRow("no session bus known") << "";
        QTest::newRow("a runtime folder without a bus") << "runtime folder without bus";
        QTest::newRow("a session bus in the environment") << "address";
        QTest::newRow("a session bus in the runtime folder") << "runtime folder";
    }

    void programLeavesNoProcessAndNoFileBehind() {
        QFETCH(QString, bus);
        QTemporaryDir home, runtime;
        QVERIFY(home.isValid() && runtime.isValid());
        // Starts empty instead of from the system's environment, so the program cannot pick up the
        // desktop's own bus or runtime folder.
        QProcessEnvironment environment;
        environment.insert("DISPLAY", qEnvironmentVariable("DISPLAY"));
        // A display that asks for a key (Xwayland's) is no display without it.
        if (qEnvironmentVariableIsSet("XAUTHORITY"))
            environment.insert("XAUTHORITY", qEnvironmentVariable("XAUTHORITY"));
        environment.insert("HOME", home.path());
        // Declared after the folders and before the program, so on the way out the program goes
        // first, then the daemon, then the folder with its socket.
        std::unique_ptr<SessionBus> sessionBus;
        if (bus.startsWith("runtime folder"))
            environment.insert("XDG_RUNTIME_DIR", runtime.path());
        if (bus == "runtime folder" || bus == "address") {
            // A socket named "bus" in XDG_RUNTIME_DIR is where clients look when no address is
            // set, so the "runtime folder" row needs no further variable.
            sessionBus = std::make_unique<SessionBus>(runtime.filePath("bus"));
            QVERIFY(!sessionBus->address.isEmpty());
        }
        if (bus == "address")
            environment.insert("DBUS_SESSION_BUS_ADDRESS", sessionBus->address);

        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(qEnvironmentVariable("TRIKOLAN_PROGRAM"), {});
        QVERIFY(program.waitForStarted(Patience()));
        quint64 window = 0;
        TRY_VERIFY((window = xserver::ProgramWindow(program.processId())) != 0);
        // Where there is a session bus, the program uses it as ever.
        if (sessionBus)
            TRY_VERIFY(sessionBus->Connects(program.processId()));
        ClickEnde(window);
        QVERIFY(program.waitForFinished(Patience()));
        QCOMPARE(program.exitCode(), 0);

        // Child processes inherit HOME, so this also finds helpers that the program started and
        // left behind. The test's own daemon has the test's HOME and is not counted.
        QCOMPARE(ProcessesWith("HOME=" + home.path().toLocal8Bit()), QStringList());
        // Hidden entries are included, so a settings or cache folder beginning with a dot fails
        // the test too.
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void startWithoutAPlaceToShowTheWindowEndsWithQtsMessageAndStatus1_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value"); // none: not set at all
        QTest::newRow("no display named") << "DISPLAY" << QString();
        QTest::newRow("a display no server has") << "DISPLAY"
                                                 << ":9999";
        QTest::newRow("a platform Qt does not know") << "QT_QPA_PLATFORM"
                                                     << "nonsense";
    }

    void startWithoutAPlaceToShowTheWindowEndsWithQtsMessageAndStatus1() {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        // Everything else stays as in the test's own environment, so the one changed variable is
        // what stops the start.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (value.isNull())
            environment.remove(variable);
        else
            environment.insert(variable, value);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(qEnvironmentVariable("TRIKOLAN_PROGRAM"), {});
        QVERIFY(program.waitForFinished(Patience()));
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        // A fatal message in Qt aborts by default, which would show as CrashExit; an ordinary exit
        // with status 1 is required here.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(errors.contains("no Qt platform plugin could be initialized"), qPrintable(errors));
    }

    void endingSignalEndsAProgramWhoseEventLoopNeverRuns_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void endingSignalEndsAProgramWhoseEventLoopNeverRuns() {
        QFETCH(int, number);
        QProcess program;
        program.start(qEnvironmentVariable("TRIKOLAN_HELD_EVENT_LOOP"), {});
        QVERIFY(program.waitForStarted(Patience()));
        // Asks for a buffered line first and otherwise waits in steps of 10 ms. The signal is sent
        // only after the helper has reported, not while it is still starting.
        TRY_VERIFY(program.canReadLine() || program.waitForReadyRead(10));
        QCOMPARE(program.readLine(), "ready\n");
        ::kill(static_cast<pid_t>(program.processId()), number);
        const bool ended = program.waitForFinished(Patience());
        if (!ended)
            program.kill();
        QVERIFY(ended);
        // QProcess reports a death by signal as CrashExit with the signal's number as exit code,
        // 15 for SIGTERM. A helper that caught the signal and exited normally would fail here.
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
        QCOMPARE(program.exitCode(), number);
    }

    // The status the event loop ended with, even when what comes after it never ends.
    void teardownThatNeverEndsStillEndsWithTheStatus() {
        // The argument selects the helper's teardown case; the 3 below must arrive as an ordinary
        // exit status, not through a kill.
        QProcess program;
        program.start(qEnvironmentVariable("TRIKOLAN_HELD_EVENT_LOOP"), {"teardown"});
        const bool ended = program.waitForFinished(Patience());
        if (!ended)
            program.kill();
        QVERIFY(ended);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 3);
    }

    // Qt's accessibility bus waits for ever on its thread when that cannot start.
    void startWithoutRoomForAThreadEndsWithAMessageAndStatus1() {
#ifdef __SANITIZE_ADDRESS__
        QSKIP("AddressSanitizer's shadow memory alone needs more address space than the limit");
#endif
        // The limit is in units of 1024 bytes, so it leaves about 98 MiB of address space.
        ExpectRefusedStart("ulimit -v 100000", "kein Thread");
    }

    // Qt's X connection waits for ever for an answer that brings a file descriptor when
    // there is no room for one: the next window would freeze the program.
    void startWithRoomForTooFewFilesEndsWithAMessageAndStatus1_data() {
        QTest::addColumn<QString>("limit");
        QTest::newRow("16, as Drucken froze with") << "ulimit -n 16";
        // Together with the 64 that the program raises its limit to further down, this marks the
        // border: 63 is refused, 64 is enough.
        QTest::newRow("just below the need") << "ulimit -n 63";
    }

    void startWithRoomForTooFewFilesEndsWithAMessageAndStatus1() {
        QFETCH(QString, limit);
        // Without -S or -H, ulimit sets the soft and the hard limit together, so the program has
        // no room to raise its own.
        ExpectRefusedStart(limit, "Dateien dürfen zugleich");
    }

    // A soft limit is the program's to raise, up to the hard one.
    void lowSoftLimitOnFilesIsRaisedAndTheProgramRuns() {
        QProcess program;
        // The soft limit is lowered first, because a hard limit may not be set below the current
        // soft one.
        program.start("/bin/sh", {"-c", "ulimit -S -n 16 && ulimit -H -n 4096 && exec \"$0\"",
                                  qEnvironmentVariable("TRIKOLAN_PROGRAM")});
        QVERIFY(program.waitForStarted(Patience()));
        quint64 window = 0;
        TRY_VERIFY((window = xserver::ProgramWindow(program.processId())) != 0);
        // Read while the program is running, since the entry under /proc disappears with the
        // process.
        QFile limits(QStringLiteral("/proc/%1/limits").arg(program.processId()));
        QVERIFY(limits.open(QIODevice::ReadOnly));
        const QString openFiles =
            QString::fromLatin1(limits.readAll()).split('\n').filter("Max open files").value(0);
        ClickEnde(window);
        QVERIFY(program.waitForFinished(Patience()));
        QCOMPARE(program.exitCode(), 0);
        // simplified() folds the padded columns into single blanks. The first number is the soft
        // limit, raised from 16 to 64; the second is the hard one, still 4096.
        QVERIFY2(openFiles.simplified().startsWith("Max open files 64 4096"), qPrintable(openFiles));
    }
};

// The generated main() creates the application object that initTestCase() reaches through qApp.
QTEST_MAIN(ProgramTest)
#include "program_test.moc"
