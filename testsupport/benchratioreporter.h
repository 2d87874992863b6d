#pragma once
// A Google Benchmark console reporter that keeps each run's wall time per
// iteration, so a benchmark program can print its ratios at the end.
// Header only: benchmark programs include it without linking the test helpers.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ktest {

class CBenchRatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio(const char* label, const std::string& ours, const std::string& theirs, double target) const
    {
        const auto a = times.find(ours);
        const auto b = times.find(theirs);
        if (a == times.end() || b == times.end() || b->second <= 0) {
            std::printf("%s: not measured\n", label);
            return;
        }
        const double ratio = a->second / b->second;
        std::printf("%s: %.3f (target <= %.2f) %s\n", label, ratio, target, ratio <= target ? "ok" : "MISSED");
    }
};

} // namespace ktest
