#pragma once
// Helpers of the timed tool runs (the start-up benchmarks): how many runs the
// command line asks for, and the median of their times.

#include <QStringList>
#include <QVector>

#include <algorithm>

namespace ktest {

// "--runs N" on the command line, at least one; fallback without it.
inline int runCount(const QStringList& args, int fallback = 5)
{
    const int at = args.indexOf(QStringLiteral("--runs"));
    return std::max(1, at >= 0 ? args.value(at + 1).toInt() : fallback);
}

inline double median(QVector<qint64> values)
{
    if (values.isEmpty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? double(values.at(n / 2)) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2.0;
}

} // namespace ktest
