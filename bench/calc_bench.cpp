#include <string>
#include <vector>

#include "BenchRatio.h"
#include "trikolan/Instructions.h"
#include "trikolan/SockPlan.h"

namespace {

const trikolan::MeasureTexts Defaults{"22", "30", "28", "15", "25"};
const trikolan::MeasureEcho Echo{{{"Maschen / 10cm", Defaults.Edit1},
                                  {"Reihen / 10cm", Defaults.Edit2},
                                  {"Umfang am Spann", Defaults.Edit3},
                                  {"Höhe Schaft", Defaults.Edit4},
                                  {"Fußlänge komplett", Defaults.Edit5}}};

// The sink both benchmarks write into: a list of lines that keeps its storage.
struct LineList {
    std::vector<std::string> lines;
    std::size_t count = 0;

    void Add(std::string_view line) {
        if (count == lines.size())
            lines.emplace_back(line);
        else
            lines[count].assign(line);
        ++count;
    }
};

void CalculateAndWrite(benchmark::State& state) {
    LineList list;
    trikolan::SockPlan plan;
    const trikolan::LineSink sink = [&](std::string_view line) { list.Add(line); };
    for (auto _ : state) {
        list.count = 0;
        trikolan::Calculate(plan, Defaults);
        trikolan::WriteInstructions(plan, Echo, sink);
        benchmark::DoNotOptimize(list.lines.data());
    }
}
BENCHMARK(CalculateAndWrite);

void AppendFinishedLines(benchmark::State& state) {
    std::vector<std::string> finished;
    trikolan::SockPlan plan;
    trikolan::Calculate(plan, Defaults);
    trikolan::WriteInstructions(plan, Echo, [&](std::string_view line) { finished.emplace_back(line); });

    LineList list;
    const trikolan::LineSink sink = [&](std::string_view line) { list.Add(line); };
    for (auto _ : state) {
        list.count = 0;
        for (const std::string& line : finished)
            sink(line);
        benchmark::DoNotOptimize(list.lines.data());
    }
}
BENCHMARK(AppendFinishedLines);

} // namespace

int main(int argc, char** argv) {
    return trikolan::bench::RunWithRatios(argc, argv, {{"CalculateAndWrite", "AppendFinishedLines"}});
}
