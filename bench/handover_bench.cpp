// From OK in the print dialog until the scheduler has completed the job, against the print
// system's own client handing over the same document: `lp -d` of the program's own PDF to the
// same queue, watched the same way. Measured twice: on the window in this process, and on the
// program in its own process, driven from outside as a user would. The program and lp take
// turns; medians and their ratios are printed, nothing is asserted.
// Run against the test print system on an X server:
//   tests/support/with-cups.sh tests/support/with-x.sh build/default/bench/handover_bench [ROUNDS]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "ModalAnswerer.h"
#include "TestScheduler.h"
#include "Unit1.h"
#include "XServer.h"
#include "printing/loader/LoadedPrintDialog.h"
#include "program/Application.h"

namespace {

constexpr char Queue[] = "Trikolan_Test"; // the test print system's default, raw

// Hands a job over and watches the queue, the same way for both: the milliseconds from the
// start of the hand-over until the scheduler has completed a job newer than the ones before,
// or a negative number when none completed.
double Handover(const std::function<void(QElapsedTimer& clock)>& handOver) {
    const int before = NewestJob(Queue).id;
    QElapsedTimer clock;
    handOver(clock);
    while (clock.isValid() && clock.elapsed() < 20000) {
        const QueuedJob newest = NewestJob(Queue);
        if (newest.id > before && newest.state == IPP_JSTATE_COMPLETED)
            return double(clock.nsecsElapsed()) / 1e6;
        QThread::usleep(200);
    }
    std::fprintf(stderr, "no job was completed\n");
    return -1;
}

// One "Drucken", confirmed at once; the clock starts as OK is pressed.
double ProgramHandover(TForm1& window) {
    return Handover([&](QElapsedTimer& clock) {
        ModalAnswerer answerer;
        answerer.whilePrintDialogOpen = [&](QPrintDialog&) { clock.start(); };
        window.Button2->click();
    });
}

double LpHandover(const QString& document) {
    return Handover([&](QElapsedTimer& clock) {
        clock.start();
        QProcess lp;
        lp.start("lp", {"-d", Queue, document});
        lp.waitForFinished();
    });
}

// Waits for a condition a few milliseconds at a time; false once it has not come in 20 s.
bool WaitFor(const std::function<bool()>& condition) {
    QElapsedTimer waiting;
    waiting.start();
    while (!condition()) {
        if (waiting.elapsed() > 20000)
            return false;
        QThread::msleep(2);
    }
    return true;
}

// The program in a process of its own, as a user has it: "Drucken" clicked, and the dialog's
// OK given by a Return without delay; the clock starts as the key goes out.
class ProgramFromOutside {
public:
    ProgramFromOutside() = default;
    ~ProgramFromOutside() {
        m_program.terminate();
        m_program.waitForFinished();
    }
    ProgramFromOutside(const ProgramFromOutside&) = delete;
    ProgramFromOutside& operator=(const ProgramFromOutside&) = delete;

    bool Start() {
        m_program.start(TRIKOLAN_PROGRAM, {});
        return m_program.waitForStarted() &&
               WaitFor([&] { return (m_window = xserver::ProgramWindow(m_program.processId())) != 0; }) &&
               WaitFor([&] { return xserver::FocusedWindow() == m_window; }) &&
               xserver::ClickAt(m_window, {360, 17}); // "Berechnen"
    }

    double Handover() {
        if (!xserver::ClickAt(m_window, {360, 47}) || // "Drucken"
            !WaitFor([&] { return xserver::FocusedWindow() == Dialog() && Dialog() != 0; }))
            return -1;
        const double milliseconds = ::Handover([&](QElapsedTimer& clock) {
            clock.start();
            xserver::Xdotool({"key", "--delay", "0", "Return"});
            m_keyMilliseconds.push_back(double(clock.nsecsElapsed()) / 1e6);
        });
        const bool closed = WaitFor([&] { return Dialog() == 0 && xserver::FocusedWindow() == m_window; });
        return closed ? milliseconds : -1;
    }

    // How long xdotool took to start and send each key, which its figure includes: the key
    // reaches the program at some moment before xdotool has ended.
    const std::vector<double>& KeyMilliseconds() const { return m_keyMilliseconds; }

private:
    // The print dialog: the program's other window.
    quint64 Dialog() const {
        for (const quint64 window : xserver::ShownWindows(m_program.processId()))
            if (window != m_window)
                return window;
        return 0;
    }

    QProcess m_program;
    quint64 m_window = 0;
    std::vector<double> m_keyMilliseconds;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 21;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    trikolan::printing::LookForLibraryIn(TRIKOLAN_PRINTING_BUILD_FOLDER);
    trikolan::program::SetUpApplication(application);
    TForm1 window;
    trikolan::program::ShowMainWindow(window);
    window.Button1->click();

    // The first print loads the printing library: that is a cost of its own, not of the hand-over.
    if (ProgramHandover(window) < 0)
        return 1;
    const QString document = SpoolFile('d', NewestJob(Queue).id, "-001");
    if (!QFile::exists(document)) {
        std::fprintf(stderr, "the scheduler kept no document at %s\n", qPrintable(document));
        return 1;
    }

    const auto alternate = [&](const char* what, const std::function<double()>& programHandover) {
        std::vector<double> program, lp;
        for (int round = 0; round < rounds; ++round) {
            program.push_back(programHandover());
            lp.push_back(LpHandover(document));
            if (program.back() < 0 || lp.back() < 0)
                return false;
        }
        std::printf("medians of %d hand-overs each, from the confirmation to the completed job, %s:\n",
                    rounds, what);
        std::printf("  program, OK in the dialog   %6.1f ms\n", Median(program));
        std::printf("  lp -d of the same document  %6.1f ms\n", Median(lp));
        std::printf("ratio program / lp = %.2f\n", Median(program) / Median(lp));
        return true;
    };
    if (!alternate("the window in this process", [&] { return ProgramHandover(window); }))
        return 1;
    // Out of the way of the other program's window, which takes the same place.
    window.hide();
    ProgramFromOutside outside;
    if (!outside.Start()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    // Its first print loads the printing library.
    if (outside.Handover() < 0 || !alternate("the program from outside", [&] { return outside.Handover(); }))
        return 1;
    std::printf("  of the program's, xdotool's own run until it had sent the key  %6.1f ms\n",
                Median(outside.KeyMilliseconds()));
    return 0;
}
