/*
 * Times calculating and writing the instructions for the default texts against appending the same
 * finished lines, and prints the ratio of the two medians. Both benchmarks write through a
 * LineSink into a LineList that lives across iterations, so the baseline measures the sink's share
 * alone.
 */
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "trikolan/Instructions.h"
#include "trikolan/Measures.h"
#include "trikolan/SockPlan.h"

namespace {

constexpr trikolan::MeasureEcho Echo = trikolan::EchoOf(trikolan::DefaultTexts);

// The sink both benchmarks write into: a list of lines that keeps its storage.
struct LineList {
    std::vector<std::string> lines;
    std::size_t count = 0;

    void Add(std::string_view line) {
        // Resetting count leaves the strings in place, so later iterations assign into storage
        // they already have.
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
        trikolan::Calculate(plan, trikolan::DefaultTexts);
        trikolan::WriteInstructions(plan, Echo, sink);
        benchmark::DoNotOptimize(list.lines.data());
    }
}
BENCHMARK(CalculateAndWrite);

void AppendFinishedLines(benchmark::State& state) {
    std::vector<std::string> finished;
    trikolan::SockPlan plan;
    trikolan::Calculate(plan, trikolan::DefaultTexts);
    // Runs before the timed loop, so the baseline's time includes no calculation.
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
    // The names must match the registered functions, or no ratio is printed.
    return trikolan::bench::RunWithRatios(argc, argv, {{"CalculateAndWrite", "AppendFinishedLines"}});
}
