// "Berechnen", printing and the range check on a shown window, each beside a baseline of
// Qt doing the bare equivalent on the same widgets; and how they grow with a huge pasted
// field text. Run on an X server: tests/support/with-x.sh build/default/bench/window_bench
#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

#include "BenchRatio.h"
#include "PdfPrinter.h"
#include "Unit1.h"
#include "printing/library/LinePainter.h"
#include "program/Application.h"
#include "trikolan/PageLayout.h"
#include "widgets/EditField.h"
#include "widgets/RichEdit.h"

namespace {

// Built on the first call and kept until the program ends, when its destructor deletes the folder
// with the printed file in it. Callers borrow the pointer.
QTemporaryDir* Scratch() {
    static QTemporaryDir folder;
    return &folder;
}

std::unique_ptr<TForm1> ShownWindow() {
    auto form = std::make_unique<TForm1>();
    form->show();
    // Handles the events queued by show(), so that the first layout and paint stay out of the
    // timed loops.
    QApplication::processEvents();
    return form;
}

std::unique_ptr<QPrinter> BenchPrinter() {
    return PdfPrinter(Scratch()->filePath("bench.pdf"));
}

void Calculate(benchmark::State& state) {
    const auto form = ShownWindow();
    for (auto _ : state) {
        form->Button1->click();
        // repaint() paints before it returns; update() would only queue the work and leave it
        // outside the measurement.
        form->RichEdit1->viewport()->repaint();
    }
}
BENCHMARK(Calculate)->Unit(benchmark::kMicrosecond);

void SetPlainTextBaseline(benchmark::State& state) {
    const auto form = ShownWindow();
    form->Button1->click();
    const QString text = form->RichEdit1->toPlainText();
    for (auto _ : state) {
        form->RichEdit1->setPlainText(text);
        form->RichEdit1->viewport()->repaint();
    }
}
BENCHMARK(SetPlainTextBaseline)->Unit(benchmark::kMicrosecond);

void Print(benchmark::State& state) {
    const auto form = ShownWindow();
    form->Button1->click();
    for (auto _ : state) {
        // The printer is a temporary that dies at the end of this statement, so opening and
        // closing the job are timed in each pass, as in the baseline.
        trikolan::printing::PaintLines(*BenchPrinter(), form->RichEdit1->Lines().ToStringList(),
                                       form->RichEdit1->font());
    }
}
BENCHMARK(Print)->Unit(benchmark::kMillisecond);

// The same 41 lines in the same font at the same places, with nothing asked of the area.
void BareJobBaseline(benchmark::State& state) {
    const auto form = ShownWindow();
    form->Button1->click();
    QStringList lines;
    // Collected before the loop, so the baseline's time holds no reading of the text area.
    for (int i = 0; i < form->RichEdit1->Lines().Count(); ++i)
        lines << form->RichEdit1->Lines().Strings(i);
    for (auto _ : state) {
        auto printer = BenchPrinter();
        // Declared after the printer and so destroyed before it: a painter has to end before its
        // device goes away.
        QPainter painter(printer.get());
        QFont font;
        font.setFamilies(form->RichEdit1->font().families());
        font.setPointSizeF(8.76); // an em of 3.09 mm: a cell of 3.5 mm in Liberation Mono
        painter.setFont(font);
        // Resolution is in dots per inch, and an inch has 25.4 mm: 1200 dots would give about 47.2
        // a millimetre.
        const double pixelsPerMm = printer->resolution() / 25.4;
        // drawText takes the baseline, while the places are line tops, hence the ascent on top of
        // each.
        const double ascent = painter.fontMetrics().ascent();
        for (qsizetype i = 0; i < lines.size(); ++i)
            painter.drawText(QPointF(15 * pixelsPerMm, (12 + 4.0 * double(i)) * pixelsPerMm + ascent),
                             lines[i]);
    }
}
BENCHMARK(BareJobBaseline)->Unit(benchmark::kMillisecond);

QString HugeMeasure(benchmark::State& state) {
    // Zeros followed by 22, exactly range(0) characters long, which has to be at least 2. The
    // value stays 22, so only the length of the text grows, not the sock.
    return QString(state.range(0) - 2, '0') + "22";
}

void GrowthCalculate(benchmark::State& state) {
    const auto form = ShownWindow();
    form->Edit1->setText(HugeMeasure(state));
    for (auto _ : state) {
        form->Button1->click();
        form->RichEdit1->viewport()->repaint();
    }
}
BENCHMARK(GrowthCalculate)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Qt alone: the same text set at once on the same area, repainted.
void GrowthSetPlainText(benchmark::State& state) {
    const auto form = ShownWindow();
    form->Edit1->setText(HugeMeasure(state));
    form->Button1->click();
    const QString text = form->RichEdit1->toPlainText();
    for (auto _ : state) {
        form->RichEdit1->setPlainText(text);
        form->RichEdit1->viewport()->repaint();
    }
}
BENCHMARK(GrowthSetPlainText)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void GrowthRangeCheck(benchmark::State& state) {
    const auto form = ShownWindow();
    form->Edit1->setText(HugeMeasure(state));
    // 22 lies within 10 to 40, so the loop times a check that has no warning to give.
    for (auto _ : state)
        form->ValueCheck(form->Edit1);
}
BENCHMARK(GrowthRangeCheck)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void GrowthPrint(benchmark::State& state) {
    const auto form = ShownWindow();
    form->Edit1->setText(HugeMeasure(state));
    form->Button1->click();
    for (auto _ : state) {
        trikolan::printing::PaintLines(*BenchPrinter(), form->RichEdit1->Lines().ToStringList(),
                                       form->RichEdit1->font());
    }
    // Pages count from 0, hence the + 1: with 71 lines on 297 mm, 72 lines make 2 pages.
    state.counters["pages"] =
        double(trikolan::PlaceLine(form->RichEdit1->Lines().Count() - 1, 297.0).Page + 1);
}
BENCHMARK(GrowthPrint)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    char name[] = "window_bench";
    // Qt gets arguments of its own, so it neither sees nor removes the benchmark flags in argv.
    // QApplication keeps referring to both, so they must outlive it.
    char* qtArgv[] = {name, nullptr};
    int qtArgc = 1;
    QApplication application(qtArgc, qtArgv);
    trikolan::program::SetUpApplication(application);
    // The names must match the registered ones, with the argument after the slash. In the Growth
    // pairs the text grows tenfold, so a factor near 10 means linear growth.
    return trikolan::bench::RunWithRatios(argc, argv,
                                          {{"Calculate", "SetPlainTextBaseline"},
                                           {"Print", "BareJobBaseline"},
                                           {"GrowthCalculate/1000000", "GrowthCalculate/100000"},
                                           {"GrowthSetPlainText/1000000", "GrowthSetPlainText/100000"},
                                           {"GrowthRangeCheck/1000000", "GrowthRangeCheck/100000"},
                                           {"GrowthPrint/1000000", "GrowthPrint/100000"}});
}
