#pragma once
// How a benchmark prints a figure against its goal. Header only.

#include <cstdio>
#include <string>

namespace ktest {

// "label: 1.234 (goal <= 1.15) ok" or "... above the goal" (which fails
// nothing), "label: 1.234" for a negative goal, "label: not measured" for a
// negative value.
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

} // namespace ktest
