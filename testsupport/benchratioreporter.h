#pragma once
// A Google Benchmark console reporter that keeps each benchmark's wall time per
// iteration, so a benchmark program can print its ratios at the end, and
// notes a benchmark that gave up (SkipWithError) and a ratio that missed its
// goal, so the program can fail.
// Header only: benchmark programs include it without linking the test helpers.

#include "benchfigure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace ktest {

// The arguments for benchmark::Initialize: those given, and unless they name
// the repetitions, five of each benchmark run interleaved in random order,
// so that a change of the machine's load falls on both sides of a ratio
// (one each in the smoke pass). The strings live as long as the program.
inline std::vector<char*> roundsArguments(int argc, char** argv)
{
    static std::string repetitions;
    static std::string interleaved = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0)
            return arguments;
    repetitions = std::string("--benchmark_repetitions=") + (smokePass() ? "1" : "5");
    arguments.push_back(&repetitions[0]);
    if (!smokePass())
        arguments.push_back(&interleaved[0]);
    return arguments;
}

class CBenchRatioReporter : public benchmark::ConsoleReporter
{
public:
    // Wall time per iteration by benchmark name; with repetitions, the median
    // of them (the library's median aggregate, or the runs' own median when
    // the aggregates are not reported).
    std::map<std::string, double> times;
    // Names of the benchmarks that gave up, and how many runs were reported.
    std::vector<std::string> failed;
    int reported = 0;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            ++reported;
            if (run.error_occurred) {
                failed.push_back(run.benchmark_name());
                continue;
            }
            if (run.iterations <= 0)
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    m_medians[name] = run.GetAdjustedRealTime();
                    times[name] = m_medians[name];
                }
                continue;
            }
            std::vector<double>& samples = m_samples[name];
            samples.push_back(run.GetAdjustedRealTime());
            if (m_medians.find(name) == m_medians.end())
                times[name] = median(samples);
        }
        std::vector<Run> shown;
        for (const Run& run : runs)
            if (!aggregatesShownOnly || run.run_type == Run::RT_Aggregate || run.repetitions <= 1 || run.error_occurred)
                shown.push_back(run);
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    // When set, a benchmark that ran several times shows only its
    // aggregates on the console; its repetitions are kept all the same.
    bool aggregatesShownOnly = false;

    // ours / theirs, or a negative number when either was not measured.
    double ratio(const std::string& ours, const std::string& theirs) const
    {
        const auto a = times.find(ours);
        const auto b = times.find(theirs);
        if (a == times.end() || b == times.end() || b->second <= 0)
            return -1.0;
        return a->second / b->second;
    }

    // The lowest and highest of ours / theirs taken repetition by
    // repetition (the n-th run of each); false unless both ran the same
    // number of times, more than once.
    bool ratioRange(const std::string& ours, const std::string& theirs, double* lowest, double* highest) const
    {
        const auto a = m_samples.find(ours);
        const auto b = m_samples.find(theirs);
        if (a == m_samples.end() || b == m_samples.end() || a->second.size() != b->second.size()
            || a->second.size() < 2)
            return false;
        for (size_t i = 0; i < a->second.size(); ++i) {
            if (b->second[i] <= 0)
                return false;
            const double r = a->second[i] / b->second[i];
            *lowest = i == 0 ? r : std::min(*lowest, r);
            *highest = i == 0 ? r : std::max(*highest, r);
        }
        return true;
    }

    // Prints ours / theirs against its goal, with the lowest and highest of
    // the repetitions' ratios when there are several; a figure above its goal
    // (or not measured) fails a full run (exitCode). A negative goal prints
    // the figure alone.
    void printRatio(const char* label, const std::string& ours, const std::string& theirs, double goal) const
    {
        double lowest = 0;
        double highest = 0;
        const std::string text = ktest::judgedFigureText(label, ratio(ours, theirs), goal);
        if (ratio(ours, theirs) >= 0 && ratioRange(ours, theirs, &lowest, &highest))
            std::printf("%s (%d runs, from %.3f to %.3f)\n", text.c_str(), int(m_samples.at(ours).size()), lowest, highest);
        else
            std::printf("%s\n", text.c_str());
    }

    // The program's exit code: 1 when a benchmark gave up or none ran, or,
    // but in the smoke pass, when a figure missed its goal.
    int exitCode() const
    {
        for (const std::string& name : failed)
            std::fprintf(stderr, "%s did not do its work\n", name.c_str());
        if (reported == 0)
            std::fprintf(stderr, "no benchmark ran\n");
        const int goals = ktest::goalExitCode();
        return failed.empty() && reported > 0 && goals == 0 ? 0 : 1;
    }

private:
    static double median(std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        const size_t middle = values.size() / 2;
        return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    }

    std::map<std::string, std::vector<double>> m_samples;
    std::map<std::string, double> m_medians;
};

} // namespace ktest
