// From process start to the first painted frame of the window, and peak memory by then:
// the program's window beside the same controls built plainly here (same texts, accessible
// names, fonts, style and picture, none of the program's logic) and beside an empty window
// of the same size. Each start is a process of its own: this program runs itself as the child.
// Run on an X server: tests/support/with-x.sh build/default/bench/startup_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyleFactory>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "BenchRatio.h"
#include "Unit1.h"
#include "platform/Application.h"

namespace {

// --- the child: shows one kind of window and reports once it has been painted ---

QFont Font(const QStringList& families, int pixels) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    return font;
}

void PlainLabel(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
}

void PlainField(QWidget* parent, const QString& text, const QString& caption, int x, int y) {
    auto* field = new QLineEdit(text, parent);
    field->setGeometry(x, y, 26, 21);
    field->setAccessibleName(caption);
}

std::unique_ptr<QWidget> PlainWindow() {
    QApplication::setStyle(QStyleFactory::create("Windows"));
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle("Trikolan 1.0");
    window->setFixedSize(651, 442);
    window->setFont(Font({"MS Sans Serif", "Liberation Sans"}, 11));
    auto* foot = new QGroupBox("Fußmaße", window.get());
    foot->setGeometry(5, 5, 151, 86);
    PlainLabel(foot, "Umfang am Spann", 10, 15);
    PlainField(foot, "28", "Umfang am Spann", 115, 10);
    PlainLabel(foot, "Höhe Schaft", 10, 40);
    PlainField(foot, "15", "Höhe Schaft", 115, 35);
    PlainLabel(foot, "Fußlänge komplett", 10, 65);
    PlainField(foot, "25", "Fußlänge komplett", 115, 60);
    auto* yarn = new QGroupBox("Wolle", window.get());
    yarn->setGeometry(165, 5, 136, 86);
    PlainLabel(yarn, "Maschen / 10cm", 10, 15);
    PlainField(yarn, "22", "Maschen / 10cm", 100, 10);
    PlainLabel(yarn, "Reihen / 10cm", 10, 40);
    PlainField(yarn, "30", "Reihen / 10cm", 100, 35);
    auto* text = new QTextEdit(window.get());
    text->setGeometry(5, 95, 641, 341);
    text->setFont(Font({"Courier New", "Liberation Mono"}, 11));
    text->setReadOnly(true);
    int top = 5;
    for (const char* caption : {"Berechnen", "Drucken", "Ende"}) {
        (new QPushButton(caption, window.get()))->setGeometry(310, top, 101, 25);
        top += 30;
    }
    auto* bevel = new QFrame(window.get());
    bevel->setGeometry(423, 3, 103, 91);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* picture = new QLabel(window.get());
    picture->setGeometry(425, 5, 101, 86);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(QPixmap(":/images/Image1.png"));
    picture->setAccessibleName("Foto");
    PlainLabel(window.get(), "Trikolan 1.0", 590, 5);
    PlainLabel(window.get(), "Sockenrechner", 565, 25);
    PlainLabel(window.get(), "von oben", 600, 40);
    auto* credit = new QLabel("frei für Handstrickerinnen", window.get());
    credit->setFont(Font({"MS Serif", "Liberation Serif"}, 9));
    credit->move(530, 80);
    credit->adjustSize();
    return window;
}

long PeakKilobytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Reports right after the first paint event has been handled and its frame flushed.
class FirstFrame : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, [] {
                std::printf("painted %ld\n", PeakKilobytes());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

int RunChild(const std::string& kind, char* program) {
    int argc = 1;
    char* argv[] = {program, nullptr};
    QApplication application(argc, argv);
    std::unique_ptr<QWidget> window;
    if (kind == "program") {
        trikolan::platform::SetUpApplication(application);
        window = std::make_unique<TForm1>();
    } else if (kind == "plain") {
        window = PlainWindow();
    } else {
        window = std::make_unique<QWidget>();
        window->setFixedSize(651, 442);
    }
    FirstFrame firstFrame;
    window->installEventFilter(&firstFrame);
    window->show();
    return QApplication::exec();
}

// --- the parent: starts children and times them ---

std::string s_self;
std::map<std::string, long> s_peakKilobytes;

void Startup(benchmark::State& state, const std::string& kind) {
    long peak = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        QProcess child;
        clock.start();
        child.start(QString::fromStdString(s_self), {"--child", QString::fromStdString(kind)});
        if (!child.waitForReadyRead(20000)) {
            state.SkipWithError("the child painted nothing");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        peak = QString::fromUtf8(child.readAllStandardOutput()).section(' ', 1).trimmed().toLong();
        child.waitForFinished();
    }
    s_peakKilobytes[kind] = peak;
}

void PrintMemoryRatio(const std::string& measured, const std::string& baseline) {
    std::printf("peak memory %s / %s = %.2f (%ld kB / %ld kB)\n", measured.c_str(), baseline.c_str(),
                double(s_peakKilobytes[measured]) / double(s_peakKilobytes[baseline]),
                s_peakKilobytes[measured], s_peakKilobytes[baseline]);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--child")
        return RunChild(argv[2], argv[0]);
    s_self = argv[0];
    for (const char* kind : {"program", "plain", "empty"})
        benchmark::RegisterBenchmark((std::string("Startup/") + kind).c_str(), Startup, std::string(kind))
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
    const int result = trikolan::bench::RunWithRatios(
        argc, argv, {{"Startup/program", "Startup/plain"}, {"Startup/program", "Startup/empty"}});
    PrintMemoryRatio("program", "plain");
    PrintMemoryRatio("program", "empty");
    return result;
}
