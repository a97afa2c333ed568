// From OK in the print dialog until the scheduler has completed the job, against the print
// system's own client handing over the same document: `lp -d` of the program's own PDF to the
// same queue, watched the same way. The two take turns; medians and their ratio are printed,
// nothing is asserted.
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

    std::vector<double> program, lp;
    for (int round = 0; round < rounds; ++round) {
        program.push_back(ProgramHandover(window));
        lp.push_back(LpHandover(document));
        if (program.back() < 0 || lp.back() < 0)
            return 1;
    }
    std::printf("medians of %d hand-overs each, from the confirmation to the completed job:\n", rounds);
    std::printf("  program, OK in the dialog   %6.1f ms\n", Median(program));
    std::printf("  lp -d of the same document  %6.1f ms\n", Median(lp));
    std::printf("ratio program / lp = %.2f\n", Median(program) / Median(lp));
    return 0;
}
