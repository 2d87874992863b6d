#pragma once
// How a benchmark prints a figure against its goal, and fails its run when a
// figure misses it. Header only.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ktest {

// "label: 1.234 (goal <= 1.15) ok" or "... above the goal", "label: 1.234"
// for a negative goal, "label: not measured" for a negative value.
inline std::string figureText(const char* label, double value, double goal)
{
    char text[512];
    if (value < 0)
        std::snprintf(text, sizeof(text), "%s: not measured", label);
    else if (goal < 0)
        std::snprintf(text, sizeof(text), "%s: %.3f", label, value);
    else
        std::snprintf(text, sizeof(text), "%s: %.3f (goal <= %.2f) %s", label, value, goal,
                      value <= goal ? "ok" : "above the goal");
    return text;
}

// The suite's smoke pass of a benchmark (KALVORA_BENCH_SMOKE set) only checks
// that it runs: it judges no goal.
inline bool smokePass()
{
    const char* smoke = std::getenv("KALVORA_BENCH_SMOKE");
    return smoke && *smoke;
}

// The figures of the run that missed their goal: above it, or not measured.
inline int& goalsMissed()
{
    static int missed = 0;
    return missed;
}

// figureText, and a figure with a goal that misses it counted for goalExitCode.
inline std::string judgedFigureText(const char* label, double value, double goal)
{
    if (goal >= 0 && !(value >= 0 && value <= goal))
        ++goalsMissed();
    return figureText(label, value, goal);
}

// 1 when a figure missed its goal in a full run (said on stderr), else 0.
inline int goalExitCode()
{
    if (smokePass() || goalsMissed() == 0)
        return 0;
    std::fprintf(stderr, "%d figure(s) missed their goal\n", goalsMissed());
    return 1;
}

} // namespace ktest
