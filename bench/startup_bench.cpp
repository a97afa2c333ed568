// From process start until the window is mapped on the X server: wall time, the CPU time
// the process spent by then and its peak memory, for the program and for a baseline that
// shares none of its code or libraries (startup_baseline: the same controls with Qt Widgets
// alone, and an empty window of the same size). The three start in turns, each as a process
// of its own watched from outside through the X server; medians and their ratios are
// printed, nothing is asserted.
// Run on an X server: tests/support/with-x.sh build/default/bench/startup_bench [ROUNDS]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <poll.h>
#include <string>
#include <vector>

#include "Unit1.h"
#include "WindowControls.h"
#include "program/Application.h"

#include <xcb/xcb.h>

namespace {

struct Start {
    double wallMs = 0;
    double cpuMs = 0;
    double peakKb = 0;
};

struct Contender {
    std::string name;
    QString program;
    QStringList arguments;
    std::vector<Start> starts;
};

// Tells when a process's top-level window is mapped, from the X server's notifications.
class MapWatcher {
public:
    MapWatcher()
        : m_x(xcb_connect(nullptr, nullptr)) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_x, m_root, XCB_CW_EVENT_MASK, &mask);
        m_pidAtom = Atom("_NET_WM_PID");
        xcb_flush(m_x);
    }
    ~MapWatcher() { xcb_disconnect(m_x); }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    bool WaitForWindowOf(qint64 pid, int milliseconds) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(m_x),
                                                                             &std::free);
            if (!event) {
                pollfd descriptor{xcb_get_file_descriptor(m_x), POLLIN, 0};
                poll(&descriptor, 1, 50);
                continue;
            }
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                PidOf(reinterpret_cast<xcb_map_notify_event_t*>(event.get())->window) == pid)
                return true;
        }
        return false;
    }

private:
    xcb_atom_t Atom(const char* name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                m_x, xcb_intern_atom(m_x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    qint64 PidOf(xcb_window_t window) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_x, xcb_get_property(m_x, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                                   nullptr),
            &std::free);
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            return -1;
        return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    }

    xcb_connection_t* m_x;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
};

// The time all threads of a process have spent on a CPU so far.
double CpuMilliseconds(qint64 pid) {
    double nanoseconds = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedule(tasks + "/" + task + "/schedstat");
        if (schedule.open(QIODevice::ReadOnly))
            nanoseconds += schedule.readAll().split(' ').value(0).toDouble();
    }
    return nanoseconds / 1e6;
}

double PeakKilobytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

bool MeasureStart(MapWatcher& watcher, Contender& contender) {
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(contender.program, contender.arguments);
    if (!process.waitForStarted() || !watcher.WaitForWindowOf(process.processId(), 20000)) {
        std::fprintf(stderr, "%s showed no window\n", contender.name.c_str());
        return false;
    }
    Start start;
    start.wallMs = double(clock.nsecsElapsed()) / 1e6;
    start.cpuMs = CpuMilliseconds(process.processId());
    start.peakKb = PeakKilobytes(process.processId());
    contender.starts.push_back(start);
    process.kill();
    process.waitForFinished();
    return true;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double MedianOf(const Contender& contender, double Start::*figure) {
    std::vector<double> values;
    for (const Start& start : contender.starts)
        values.push_back(start.*figure);
    return Median(values);
}

void PrintFigures(const Contender& measured, const Contender& baseline) {
    const auto ratio = [&](double Start::*figure) {
        return MedianOf(measured, figure) / MedianOf(baseline, figure);
    };
    std::printf("%-8s / %-6s wall %.2f  cpu %.2f  peak memory %.2f\n", measured.name.c_str(),
                baseline.name.c_str(), ratio(&Start::wallMs), ratio(&Start::cpuMs), ratio(&Start::peakKb));
}

// The baseline is only fair while it builds what the program builds.
bool BaselineMatches(const QString& baseline) {
    const TForm1 program;
    QProcess listing;
    listing.start(baseline, {"--controls"});
    listing.waitForFinished();
    const QStringList plain =
        QString::fromUtf8(listing.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QStringList programs = trikolan::bench::Appearance(program);
    if (plain == programs)
        return true;
    std::fprintf(stderr, "the baseline window no longer matches the program's:\n");
    for (const QString& control : programs)
        if (!plain.contains(control))
            std::fprintf(stderr, "  program only:  %s\n", qPrintable(control));
    for (const QString& control : plain)
        if (!programs.contains(control))
            std::fprintf(stderr, "  baseline only: %s\n", qPrintable(control));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // A number of rounds may be given; the other benchmarks' options mean nothing here.
    const int rounds = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : 21;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    trikolan::program::SetUpApplication(application);
    if (!BaselineMatches(TRIKOLAN_BASELINE))
        return 1;

    std::vector<Contender> contenders = {{"program", TRIKOLAN_PROGRAM, {}, {}},
                                         {"plain", TRIKOLAN_BASELINE, {}, {}},
                                         {"empty", TRIKOLAN_BASELINE, {"--empty"}, {}}};
    MapWatcher watcher;
    for (int round = 0; round < rounds; ++round)
        for (Contender& contender : contenders)
            if (!MeasureStart(watcher, contender))
                return 1;

    std::printf("medians of %d starts each, until the window is mapped:\n", rounds);
    for (const Contender& contender : contenders)
        std::printf("  %-8s wall %6.1f ms  cpu %6.1f ms  peak memory %6.0f kB\n", contender.name.c_str(),
                    MedianOf(contender, &Start::wallMs), MedianOf(contender, &Start::cpuMs),
                    MedianOf(contender, &Start::peakKb));
    std::printf("ratios of the medians:\n");
    PrintFigures(contenders[0], contenders[1]);
    PrintFigures(contenders[0], contenders[2]);
    return 0;
}
