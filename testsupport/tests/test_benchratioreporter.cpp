// The ratio reporter of the benchmark programs: the time of a benchmark that
// ran several times is the median of its repetitions, however the runs come,
// and the ratio's range is of the repetitions taken pairwise.
#include "benchratioreporter.h"
#include "ctestenvironment.h"

#include <QtTest>

#include <sstream>

namespace {

using Run = benchmark::BenchmarkReporter::Run;

// One run of `name` taking `ms` milliseconds per iteration.
Run timedRun(const char* name, double ms, bool failed = false)
{
    Run run;
    // The function name and time type are joined with a slash, which gives the keys the tests look
    // up, such as "BM_Ours/real_time".
    run.run_name.function_name = name;
    run.run_name.time_type = "real_time";
    run.time_unit = benchmark::kMillisecond;
    run.iterations = 4;
    // The library keeps the total over all iterations, in seconds, and divides by the count on
    // reading: 40 ms gives 0.16 s over 4 iterations, read back as 40 ms each.
    run.real_accumulated_time = ms * 4 / 1000.0;
    run.cpu_accumulated_time = run.real_accumulated_time;
    run.error_occurred = failed;
    return run;
}

// Starts from a plain run and marks it as a statistic of that benchmark. The iteration count drops
// to 1, so the total has to be set again: 55 ms becomes 0.055 s, not 0.22 s.
Run aggregate(const char* name, const char* statistic, double ms)
{
    Run run = timedRun(name, ms);
    run.run_type = Run::RT_Aggregate;
    run.aggregate_name = statistic;
    run.iterations = 1;
    run.real_accumulated_time = ms / 1000.0;
    return run;
}

// How the runs of one benchmark reach the reporter.
enum EDelivery { eRepetitionsOnly, eWithAggregates, eAggregatesOnly };

// Builds the list for one ReportRuns call: the repetitions in the order of `times`, then the four
// statistics. A single time gets no statistics, so eAggregatesOnly with one time gives an empty
// list.
std::vector<Run> runsOf(const char* name, const QList<double>& times, EDelivery delivery)
{
    std::vector<Run> runs;
    if (delivery != eAggregatesOnly) {
        for (double ms : times)
            runs.push_back(timedRun(name, ms));
    }
    if (delivery != eRepetitionsOnly && times.size() > 1) {
        QList<double> sorted = times;
        std::sort(sorted.begin(), sorted.end());
        double mean = 0;
        for (double ms : times)
            mean += ms / times.size();
        runs.push_back(aggregate(name, "mean", mean));
        // Takes the middle of the sorted copy, so 51, 54, 55, 57, 58 gives 55 at index 2. For an
        // even count it would be the upper of the two middle values.
        runs.push_back(aggregate(name, "median", sorted.at(sorted.size() / 2)));
        // The spread figures are fixed and not worked out from `times`; no expected value in the
        // table depends on them.
        runs.push_back(aggregate(name, "stddev", 3.0));
        runs.push_back(aggregate(name, "cv", 0.05));
    }
    return runs;
}

} // namespace

// Feeds hand-made runs to a reporter, so no benchmark is run and the times are exact. Each test
// that needs a reporter makes its own and sends its output to a string stream, which keeps it out
// of the test log.
class TestBenchRatioReporter : public QObject
{
    Q_OBJECT

private slots:
    void medianOfRepetitions_data();
    void medianOfRepetitions();
    void failedRunsAreNotMeasured();
    void programFailsWhenWorkWasNotDone_data();
    void programFailsWhenWorkWasNotDone();
    void programFailsWhenARatioMissesItsGoal_data();
    void programFailsWhenARatioMissesItsGoal();
    void figureAgainstItsGoal_data();
    void figureAgainstItsGoal();
};

void TestBenchRatioReporter::medianOfRepetitions_data()
{
    QTest::addColumn<QList<double>>("ours");
    QTest::addColumn<QList<double>>("theirs");
    QTest::addColumn<int>("delivery");
    QTest::addColumn<double>("ratio");
    // The lowest and highest of the n-th run of ours over the n-th of theirs; -1 when none.
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");

    // The medians are 55 and 49 (theirs sorted: 43, 49, 49, 51, 54). Paired by position the ratios
    // are 51/49, 54/49, 55/54, 57/51 and 58/43; the third is the lowest and the fifth the highest.
    // Reordering either list changes the range but not the medians.
    const QList<double> ours{51.0, 54.0, 55.0, 57.0, 58.0};
    const QList<double> theirs{49.0, 49.0, 54.0, 51.0, 43.0};
    QTest::newRow("one run each") << QList<double>{60.0} << QList<double>{50.0} << int(eWithAggregates) << 1.2
                                 << -1.0 << -1.0;
    QTest::newRow("repetitions and aggregates") << ours << theirs << int(eWithAggregates) << 55.0 / 49.0
                                                << 55.0 / 54.0 << 58.0 / 43.0;
    QTest::newRow("repetitions without aggregates") << ours << theirs << int(eRepetitionsOnly) << 55.0 / 49.0
                                                    << 55.0 / 54.0 << 58.0 / 43.0;
    // The ratio comes from the reported medians here; with no single repetitions to pair there is
    // no range.
    QTest::newRow("aggregates only") << ours << theirs << int(eAggregatesOnly) << 55.0 / 49.0
                                     << -1.0 << -1.0;
    // A slow last repetition of ours and a fast last one of theirs move nothing.
    QTest::newRow("outlying last repetitions") << QList<double>{50.0, 50.0, 50.0, 50.0, 90.0}
                                               << QList<double>{50.0, 50.0, 50.0, 50.0, 20.0} << int(eWithAggregates)
                                               << 1.0 << 1.0 << 4.5;
    // Five runs against three cannot be paired one to one, so no range is expected, while the
    // medians 55 and 49 still give a ratio.
    QTest::newRow("repetitions of unequal count") << ours << QList<double>{49.0, 49.0, 54.0} << int(eRepetitionsOnly)
                                                  << 55.0 / 49.0 << -1.0 << -1.0;
}

void TestBenchRatioReporter::medianOfRepetitions()
{
    QFETCH(QList<double>, ours);
    QFETCH(QList<double>, theirs);
    QFETCH(int, delivery);
    QFETCH(double, ratio);
    QFETCH(double, lowest);
    QFETCH(double, highest);

    ktest::CBenchRatioReporter reporter;
    std::ostringstream console;
    reporter.SetOutputStream(&console);
    reporter.SetErrorStream(&console);
    reporter.ReportRuns(runsOf("BM_Ours", ours, EDelivery(delivery)));
    reporter.ReportRuns(runsOf("BM_Theirs", theirs, EDelivery(delivery)));

    QVERIFY(qAbs(reporter.ratio("BM_Ours/real_time", "BM_Theirs/real_time") - ratio) < 1e-9);
    // The median statistic must not turn up as a benchmark of its own beside the one it belongs
    // to.
    QCOMPARE(reporter.times.count("BM_Ours/real_time_median"), size_t(0));
    double low = -1.0;
    double high = -1.0;
    // The return value says whether a range exists; -1 in the table stands for false, and then the
    // two outputs are not looked at.
    QCOMPARE(reporter.ratioRange("BM_Ours/real_time", "BM_Theirs/real_time", &low, &high), lowest >= 0);
    if (lowest >= 0) {
        QVERIFY(qAbs(low - lowest) < 1e-9);
        QVERIFY(qAbs(high - highest) < 1e-9);
    }
}

void TestBenchRatioReporter::failedRunsAreNotMeasured()
{
    ktest::CBenchRatioReporter reporter;
    std::ostringstream console;
    reporter.SetOutputStream(&console);
    reporter.SetErrorStream(&console);
    reporter.ReportRuns({timedRun("BM_Ours", 40.0), timedRun("BM_Ours", 45.0, true)});
    reporter.ReportRuns({timedRun("BM_Theirs", 50.0, true)});
    // The failed 45 ms run must leave no trace: counted in, it would move the result away from 40.
    QCOMPARE(reporter.times.at("BM_Ours/real_time"), 40.0);
    // A negative ratio means not measured. It is the answer both when one side's runs all failed
    // and when a name was never reported.
    QVERIFY(reporter.ratio("BM_Ours/real_time", "BM_Theirs/real_time") < 0);
    QVERIFY(reporter.ratio("BM_Ours/real_time", "BM_Missing/real_time") < 0);
}

// A benchmark that gave up, or none run at all, fails the program.
void TestBenchRatioReporter::programFailsWhenWorkWasNotDone_data()
{
    QTest::addColumn<QList<bool>>("gaveUp");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("all did their work") << QList<bool>{false, false} << 0;
    QTest::newRow("one gave up") << QList<bool>{false, true} << 1;
    // A good run reported later must not clear the earlier failure.
    QTest::newRow("the first gave up") << QList<bool>{true, false} << 1;
    // The empty list makes no ReportRuns call at all, and that alone has to give exit code 1.
    QTest::newRow("none ran") << QList<bool>{} << 1;
}

void TestBenchRatioReporter::programFailsWhenWorkWasNotDone()
{
    QFETCH(QList<bool>, gaveUp);
    QFETCH(int, exitCode);
    ktest::CBenchRatioReporter reporter;
    std::ostringstream console;
    reporter.SetOutputStream(&console);
    reporter.SetErrorStream(&console);
    for (bool failed : gaveUp)
        reporter.ReportRuns({timedRun("BM_Work", 40.0, failed)});
    QCOMPARE(reporter.exitCode(), exitCode);
}

// A full run fails when a ratio misses its goal or was not measured; the
// smoke pass (KALVORA_BENCH_SMOKE) only checks that the work was done.
void TestBenchRatioReporter::programFailsWhenARatioMissesItsGoal_data()
{
    QTest::addColumn<double>("ours"); // ms; negative: not run
    QTest::addColumn<double>("goal");
    QTest::addColumn<bool>("smoke");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("under the goal") << 40.0 << 1.5 << false << 0;
    // Theirs takes 40 ms in each row, so 59 ms gives 1.475 and 61 ms gives 1.525, one on either
    // side of the goal of 1.5.
    QTest::newRow("just under the goal") << 59.0 << 1.5 << false << 0;
    QTest::newRow("above the goal") << 61.0 << 1.5 << false << 1;
    QTest::newRow("above the goal in the smoke pass") << 61.0 << 1.5 << true << 0;
    QTest::newRow("not measured") << -1.0 << 1.5 << false << 1;
    // A negative goal means none is set, so even a ratio of 10 passes.
    QTest::newRow("no goal") << 400.0 << -1.0 << false << 0;
}

void TestBenchRatioReporter::programFailsWhenARatioMissesItsGoal()
{
    QFETCH(double, ours);
    QFETCH(double, goal);
    QFETCH(bool, smoke);
    QFETCH(int, exitCode);
    // The count of missed goals lives outside the reporter and outlasts it; without this reset a
    // miss in one row could fail the next.
    ktest::goalsMissed() = 0;
    if (smoke)
        qputenv("KALVORA_BENCH_SMOKE", "1");
    else
        qunsetenv("KALVORA_BENCH_SMOKE");
    ktest::CBenchRatioReporter reporter;
    std::ostringstream console;
    reporter.SetOutputStream(&console);
    reporter.SetErrorStream(&console);
    reporter.ReportRuns({timedRun("BM_Theirs", 40.0)});
    // Leaving ours out, rather than reporting it as failed, keeps the row on the missing ratio: a
    // failed run would give exit code 1 by itself.
    if (ours >= 0)
        reporter.ReportRuns({timedRun("BM_Ours", ours)});
    // The goal reaches the reporter's side only through this call, so it has to come before
    // exitCode() is asked.
    reporter.printRatio("ours/theirs", "BM_Ours/real_time", "BM_Theirs/real_time", goal);
    QCOMPARE(reporter.exitCode(), exitCode);
    // A failing QCOMPARE returns before this point; the next row still starts clean because it
    // sets both the variable and the count itself.
    qunsetenv("KALVORA_BENCH_SMOKE");
    ktest::goalsMissed() = 0;
}

// A figure is read against its goal: at it or under is ok, above it is
// said so; one not measured shows no number.
void TestBenchRatioReporter::figureAgainstItsGoal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("goal");
    QTest::addColumn<QString>("text");
    QTest::newRow("under") << 1.04 << 1.15 << QStringLiteral("drag: 1.040 (goal <= 1.15) ok");
    // Equality counts as met, and 0.75 is exact in binary, so rounding cannot tip this row.
    QTest::newRow("at") << 0.75 << 0.75 << QStringLiteral("drag: 0.750 (goal <= 0.75) ok");
    // The value shows three decimals and the goal two, so a narrow miss such as 1.021 against 1.00
    // stays visible.
    QTest::newRow("above") << 1.021 << 1.0 << QStringLiteral("drag: 1.021 (goal <= 1.00) above the goal");
    QTest::newRow("no goal") << 3.9 << -1.0 << QStringLiteral("drag: 3.900");
    // A negative value takes precedence over the goal: neither the 1.2 nor a verdict is printed.
    QTest::newRow("not measured") << -1.0 << 1.2 << QStringLiteral("drag: not measured");
}

void TestBenchRatioReporter::figureAgainstItsGoal()
{
    QFETCH(double, value);
    QFETCH(double, goal);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(ktest::figureText("drag", value, goal)), text);
}

KALVORA_TEST_GUILESS_MAIN(TestBenchRatioReporter)
#include "test_benchratioreporter.moc"
