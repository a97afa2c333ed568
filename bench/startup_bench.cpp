// From process start to the first painted frame of the window, and peak memory by then:
// the program's window beside the same controls built plainly here (same texts, accessible
// names, fonts, style and picture, none of the program's logic) and beside an empty window
// of the same size. Each start is a process of its own: this program runs itself as the child.
// Run on an X server: tests/support/with-x.sh build/default/bench/startup_bench
#include <QAbstractButton>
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
#include "desktop/Application.h"
#include "desktop/Artwork.h"
#include "desktop/Fonts.h"
#include "trikolan/Measures.h"

namespace {

// --- the child: shows one kind of window and reports once it has been painted ---

using trikolan::MeasureTable;
using trikolan::desktop::CreditFont;
using trikolan::desktop::InstructionsFont;
using trikolan::desktop::WindowFont;

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void PlainLabel(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
}

void PlainMeasure(QWidget* parent, std::size_t row, int top, int fieldLeft) {
    const QString caption = Text(MeasureTable[row].Caption);
    PlainLabel(parent, caption, 10, top + 5);
    auto* field = new QLineEdit(Text(MeasureTable[row].DefaultText), parent);
    field->setGeometry(fieldLeft, top, 26, 21);
    field->setAccessibleName(caption);
}

std::unique_ptr<QWidget> PlainWindow() {
    QApplication::setStyle(QStyleFactory::create("Windows"));
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle("Trikolan 1.0");
    window->setFixedSize(651, 442);
    window->setFont(WindowFont());
    auto* foot = new QGroupBox("Fußmaße", window.get());
    foot->setGeometry(5, 5, 151, 86);
    auto* footPanel = new QWidget(foot);
    footPanel->setGeometry(foot->rect());
    PlainMeasure(footPanel, 2, 10, 115);
    PlainMeasure(footPanel, 3, 35, 115);
    PlainMeasure(footPanel, 4, 60, 115);
    auto* yarn = new QGroupBox("Wolle", window.get());
    yarn->setGeometry(165, 5, 136, 86);
    auto* yarnPanel = new QWidget(yarn);
    yarnPanel->setGeometry(yarn->rect());
    PlainMeasure(yarnPanel, 0, 10, 100);
    PlainMeasure(yarnPanel, 1, 35, 100);
    auto* text = new QTextEdit(window.get());
    text->setGeometry(5, 95, 641, 341);
    text->setFont(InstructionsFont());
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
    picture->setPixmap(trikolan::desktop::Photograph(window->devicePixelRatioF()));
    picture->setAccessibleName("Foto");
    PlainLabel(window.get(), "Trikolan 1.0", 590, 5);
    PlainLabel(window.get(), "Sockenrechner", 565, 25);
    PlainLabel(window.get(), "von oben", 600, 40);
    auto* credit = new QLabel("frei für Handstrickerinnen", window.get());
    credit->setFont(CreditFont());
    credit->move(530, 80);
    credit->adjustSize();
    return window;
}

// The Qt class a control is, or is made from.
const char* QtKind(const QWidget& control) {
    const QMetaObject* kind = control.metaObject();
    while (kind->superClass() && kind->className()[0] != 'Q')
        kind = kind->superClass();
    return kind->className();
}

// The controls of a window as the user sees them: kind, place, size and text, the contents
// of group boxes and plain panels included, in a stable order.
QStringList Controls(const QWidget& parent) {
    QStringList controls;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(child))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(child))
            text = button->text();
        else if (const auto* field = qobject_cast<const QLineEdit*>(child))
            text = field->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(child))
            text = group->title();
        const QRect r = child->geometry();
        controls << QStringLiteral("%1 %2,%3 %4x%5 '%6'")
                        .arg(QtKind(*child))
                        .arg(r.x())
                        .arg(r.y())
                        .arg(r.width())
                        .arg(r.height())
                        .arg(text);
        const QByteArray kind = QtKind(*child);
        if (kind == "QGroupBox" || kind == "QWidget")
            controls << Controls(*child);
    }
    controls.sort();
    return controls;
}

// The baseline is only fair while it builds what the program builds.
int CheckBaseline(QApplication& application) {
    trikolan::desktop::SetUpApplication(application);
    const TForm1 program;
    const auto plain = PlainWindow();
    QStringList programControls = Controls(program);
    QStringList plainControls = Controls(*plain);
    if (programControls == plainControls && program.size() == plain->size())
        return 0;
    std::fprintf(stderr, "the plain window no longer matches the program's:\n");
    for (const QString& control : programControls)
        if (!plainControls.contains(control))
            std::fprintf(stderr, "  program only: %s\n", qPrintable(control));
    for (const QString& control : plainControls)
        if (!programControls.contains(control))
            std::fprintf(stderr, "  plain only:   %s\n", qPrintable(control));
    return 1;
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
    if (kind == "check")
        return CheckBaseline(application);
    std::unique_ptr<QWidget> window;
    if (kind == "program") {
        trikolan::desktop::SetUpApplication(application);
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
    if (QProcess::execute(QString::fromStdString(s_self), {"--child", "check"}) != 0)
        return 1;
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
