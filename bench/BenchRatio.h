#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Runs the registered benchmarks and prints, for each (measured, baseline) pair, how many
// times the baseline's time per iteration the measured one took, as the median over the
// repetitions. Times are never asserted.
namespace trikolan::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_seconds[Key(run.run_name)] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const std::string& measured, const std::string& baseline) const {
        const auto m = m_seconds.find(measured);
        const auto b = m_seconds.find(baseline);
        if (m == m_seconds.end() || b == m_seconds.end())
            return;
        std::printf("ratio %s / %s = %.2f\n", measured.c_str(), baseline.c_str(), m->second / b->second);
    }

private:
    // The name and arguments, without the iteration or timing options a run was given.
    static std::string Key(const benchmark::BenchmarkName& name) {
        return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
    }

    std::map<std::string, double> m_seconds;
};

inline int RunWithRatios(int argc, char** argv,
                         const std::vector<std::pair<std::string, std::string>>& pairs) {
    // Nine repetitions unless the command line asks otherwise: a median is steadier than one run.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, aggregatesOnly.data());
    args.insert(args.begin() + 1, repetitions.data());
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [measured, baseline] : pairs)
        reporter.PrintRatio(measured, baseline);
    benchmark::Shutdown();
    return 0;
}

} // namespace trikolan::bench
