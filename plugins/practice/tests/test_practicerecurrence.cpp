// The occurrences of recurring clinic schedules, against dateutil's rrule run
// at test time, and the edge cases of the walk; the series' wall-clock times
// hold on every date, also on the clock-change days of the test's time zone.
#include "ctestenvironment.h"
#include "recurrence.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <memory>

using kalvora::ScheduleData;

namespace {

// Expands recurring series and compares the result with a Python oracle run as a child process. A
// test row's strings go unchanged to both makeSeries() and oracle(), and expanded() flattens the
// records into the same "start/end" text the oracle returns, so two plain string lists are
// compared, order included. The later tests spell out their expected dates instead, so the clamp,
// first-day and empty-result rules are also checked without Python. Expansion hands back raw
// pointers that the caller must free.
const QString kStamp = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// Here `start` and `end` give the pattern (day, time, length), while `first` and `last` bound the
// recurrence; the two may fall on different days. As the rows use it, type 0 is no recurrence, 1
// daily, 2 weekly, 3 monthly and 4 yearly.
ScheduleData makeSeries(int type, const QString& start, const QString& end, const QString& first, const QString& last)
{
    kpquellarclient::zezedor::SScheduleInfo info;
    // The id and the doctor's name are markers: edgeCases() looks for them on an occurrence to see
    // that the series' own fields were carried over.
    info.id = 9;
    info.startTimestamp = start;
    info.endTimestamp = end;
    info.docName = QStringLiteral("Dr. Berg");
    info.recurrenceType = type;
    info.recurrenceStartTime = first;
    info.recurrenceEndTime = last;
    return ScheduleData(info);
}

// The expansion as start/end text pairs; the records are freed here.
QStringList expanded(const QDate& from, const QDate& to, const ScheduleData& series)
{
    QStringList out;
    for (ScheduleData* occurrence : kalvora::expandRecurrence(from, to, series)) {
        // Takes ownership at once, so each record is freed at the end of its own round.
        std::unique_ptr<ScheduleData> owned(occurrence);
        out << kalvora::scheduleTimeText(owned->start) + QLatin1Char('/') + kalvora::scheduleTimeText(owned->end);
    }
    return out;
}

// Sends one series as JSON to the script's standard input and turns its answer into "start/end"
// lines. On a timeout or a nonzero exit code the list is empty and `error` gets the script's error
// output, so callers look at `error` before comparing.
QStringList oracle(int type, const QString& start, const QString& end, const QString& first, const QString& last,
                   const QDate& from, const QDate& to, QString* error)
{
    const QJsonObject series{{"type", type},           {"start", start},
                             {"end", end},             {"recurrenceStart", first},
                             {"recurrenceEnd", last},  {"from", from.toString(Qt::ISODate)},
                             {"to", to.toString(Qt::ISODate)}};
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {qEnvironmentVariable("KALVORA_RECURRENCE_ORACLE")});
    python.write(QJsonDocument(QJsonArray{series}).toJson());
    // Ends the script's input; a script that reads up to the end of its input would otherwise wait
    // until the timeout.
    python.closeWriteChannel();
    QStringList out;
    // The order matters: the exit code means something only once the process has finished.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        *error = QString::fromUtf8(python.readAllStandardError());
        return out;
    }
    // The answer holds one list of pairs per series sent. Just one was sent, so entry 0 is the
    // whole result.
    const QJsonArray all = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    for (const QJsonValue& pair : all.at(0).toArray())
        out << pair.toArray().at(0).toString() + QLatin1Char('/') + pair.toArray().at(1).toString();
    return out;
}

} // namespace

class TestPracticeRecurrence : public QObject
{
    Q_OBJECT

private slots:
    void againstRrule_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // These two dates make a range wider than the series in the rows that use both, so there
        // the series' own first and last day decide.
        const QDate y2024(2024, 1, 1);
        const QDate end2030(2030, 12, 31);
        auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        // The pattern is dated 30 January but the recurrence starts on the 29th, a day before it.
        row("daily across month end") << 1 << "2024-01-30T08:00:00" << "2024-01-30T08:30:00"
                                      << "2024-01-29T08:00:00" << "2024-02-03T08:30:00" << y2024 << end2030;
        row("daily asked for part") << 1 << "2024-03-01T09:00:00" << "2024-03-01T10:00:00" << "2024-03-01T09:00:00"
                                    << "2024-03-03T10:00:00" << QDate(2024, 3, 2) << QDate(2024, 3, 10);
        // Berlin's clocks skip from 02:00 to 03:00 on 31 March 2024, so 02:30 does not exist there
        // on that day.
        row("daily over Berlin spring change") << 1 << "2024-03-29T02:30:00" << "2024-03-29T03:30:00"
                                               << "2024-03-29T02:30:00" << "2024-04-02T03:30:00" << y2024 << end2030;
        // On 27 October 2024 the hour from 02:00 comes twice in Berlin; the day must still give
        // one occurrence.
        row("daily over Berlin autumn change") << 1 << "2024-10-26T02:30:00" << "2024-10-26T03:00:00"
                                               << "2024-10-26T02:30:00" << "2024-10-28T03:00:00" << y2024 << end2030;
        // The New York gap is on 10 March 2024, three weeks before Berlin's, and swallows 02:15.
        row("daily over New York spring change") << 1 << "2024-03-08T02:15:00" << "2024-03-08T02:45:00"
                                                 << "2024-03-08T02:15:00" << "2024-03-12T02:45:00" << y2024 << end2030;
        row("daily over New York autumn change") << 1 << "2024-11-02T01:30:00" << "2024-11-02T02:00:00"
                                                 << "2024-11-02T01:30:00" << "2024-11-04T02:00:00" << y2024 << end2030;
        // 1 January 2024 is a Monday and the recurrence starts on Wednesday the 3rd, so the first
        // Monday inside it is the 8th.
        row("weekly from another weekday") << 2 << "2024-01-01T09:00:00" << "2024-01-01T10:00:00"
                                           << "2024-01-03T09:00:00" << "2024-03-31T10:00:00" << y2024 << end2030;
        // The Sundays include 10 March (New York) and 31 March (Berlin), so one series crosses
        // both gaps.
        row("weekly Sundays over both spring changes") << 2 << "2024-03-03T02:30:00" << "2024-03-03T03:45:00"
                                                       << "2024-03-01T02:30:00" << "2024-04-14T03:45:00" << y2024
                                                       << end2030;
        row("weekly Monday series edited") << 2 << "2024-01-01T09:00:00" << "2024-01-01T10:00:00"
                                           << "2024-01-01T09:00:00" << "2024-12-30T10:00:00" << QDate(2024, 2, 1)
                                           << QDate(2024, 3, 31);
        row("monthly 15th from the 20th") << 3 << "2024-01-15T11:00:00" << "2024-01-15T12:00:00"
                                          << "2024-01-20T11:00:00" << "2024-06-30T12:00:00" << y2024 << end2030;
        // Covers February twice: 28 days in 2023, where the 29th is missing, and 29 days in 2024,
        // where it exists.
        row("monthly 29th over a common February") << 3 << "2023-01-29T11:00:00" << "2023-01-29T12:00:00"
                                                   << "2023-01-29T11:00:00" << "2024-04-30T12:00:00" << QDate(2023, 1, 1)
                                                   << end2030;
        row("monthly 30th") << 3 << "2024-01-30T11:00:00" << "2024-01-30T12:00:00" << "2024-01-30T11:00:00"
                            << "2024-12-31T12:00:00" << y2024 << end2030;
        row("monthly 31st") << 3 << "2024-01-31T11:00:00" << "2024-01-31T12:00:00" << "2024-01-31T11:00:00"
                            << "2025-12-31T12:00:00" << y2024 << end2030;
        // The recurrence starts in April, which has no 31st. The wanted day must still come from
        // the pattern's 31, not from April's length.
        row("monthly 31st from a 30-day month") << 3 << "2024-01-31T11:00:00" << "2024-01-31T12:00:00"
                                                << "2024-04-10T11:00:00" << "2025-03-31T12:00:00" << y2024 << end2030;
        // The range begins and ends in 30-day months, and its last day, 30 September, is itself a
        // clamped date.
        row("monthly 31st asked for summer") << 3 << "2024-01-31T11:00:00" << "2024-01-31T12:00:00"
                                             << "2024-01-31T11:00:00" << "2025-12-31T12:00:00" << QDate(2024, 6, 1)
                                             << QDate(2024, 9, 30);
        row("monthly 31st over Berlin change") << 3 << "2024-01-31T02:30:00" << "2024-01-31T03:30:00"
                                               << "2024-01-31T02:30:00" << "2024-05-31T03:30:00" << y2024 << end2030;
        row("yearly 29 February") << 4 << "2024-02-29T08:00:00" << "2024-02-29T09:00:00" << "2024-02-29T08:00:00"
                                  << "2032-12-31T09:00:00" << y2024 << QDate(2040, 1, 1);
        // The first year is a common one, so the walk begins on a clamped date and must still find
        // 29 February in 2028.
        row("yearly 29 February from a common year") << 4 << "2024-02-29T08:00:00" << "2024-02-29T09:00:00"
                                                     << "2025-01-01T08:00:00" << "2030-12-31T09:00:00" << y2024
                                                     << end2030;
        row("yearly on the New York change day") << 4 << "2024-03-10T02:30:00" << "2024-03-10T03:30:00"
                                                 << "2024-03-10T02:30:00" << "2027-03-31T03:30:00" << y2024 << end2030;
        row("last day before the range") << 1 << "2024-03-01T09:00:00" << "2024-03-01T10:00:00"
                                         << "2024-03-01T09:00:00" << "2024-03-03T10:00:00" << QDate(2024, 4, 1)
                                         << QDate(2024, 4, 30);
        // Both dates lie inside the series but `to` is before `from`.
        row("range turned round") << 1 << "2024-03-01T09:00:00" << "2024-03-01T10:00:00" << "2024-03-01T09:00:00"
                                  << "2024-03-31T10:00:00" << QDate(2024, 3, 20) << QDate(2024, 3, 10);
    }
    void againstRrule()
    {
        QFETCH(int, type);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QString error;
        const QStringList expected = oracle(type, start, end, first, last, from, to, &error);
        // Checked first, so a failed script shows its own error text and not a mismatch of lists.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const ScheduleData series = makeSeries(type, start, end, first, last);
        QCOMPARE(expanded(from, to, series), expected);

        // Counted over its whole range, a series has as many as it expands to.
        const QDate firstDay = series.recurrenceStart.date();
        const QDate lastDay = series.recurrenceEnd.date();
        // Uses the series' own days, not the row's `from` and `to`, so the count is also tested on
        // rows whose asked range is empty or reversed.
        QCOMPARE(kalvora::countRecurrence(firstDay, lastDay, series), expanded(firstDay, lastDay, series).size());
    }

    // The month clamp never drifts, read without the oracle.
    void clampDoesNotDrift()
    {
        const ScheduleData monthly = makeSeries(3, "2024-01-31T11:00:00", "2024-01-31T12:00:00", "2024-01-31T11:00:00",
                                                "2024-05-31T12:00:00");
        // Stepping from the previous result would turn 29 February into 29 March. The expected 31
        // March shows that each month is clamped afresh from the pattern's day 31.
        QCOMPARE(expanded(QDate(2024, 1, 1), QDate(2024, 12, 31), monthly),
                 (QStringList{"2024-01-31T11:00:00/2024-01-31T12:00:00", "2024-02-29T11:00:00/2024-02-29T12:00:00",
                              "2024-03-31T11:00:00/2024-03-31T12:00:00", "2024-04-30T11:00:00/2024-04-30T12:00:00",
                              "2024-05-31T11:00:00/2024-05-31T12:00:00"}));
        const ScheduleData yearly = makeSeries(4, "2024-02-29T08:00:00", "2024-02-29T09:00:00", "2024-02-29T08:00:00",
                                               "2028-12-31T09:00:00");
        // The same rule by year: three clamped 28ths, then 29 February again in 2028.
        QCOMPARE(expanded(QDate(2024, 1, 1), QDate(2028, 12, 31), yearly),
                 (QStringList{"2024-02-29T08:00:00/2024-02-29T09:00:00", "2025-02-28T08:00:00/2025-02-28T09:00:00",
                              "2026-02-28T08:00:00/2026-02-28T09:00:00", "2027-02-28T08:00:00/2027-02-28T09:00:00",
                              "2028-02-29T08:00:00/2028-02-29T09:00:00"}));
    }

    void edgeCases()
    {
        // A Monday pattern from a Wednesday start begins on the following Monday.
        const ScheduleData weekly = makeSeries(2, "2024-03-04T09:00:00", "2024-03-04T10:00:00", "2024-03-06T09:00:00",
                                               "2024-03-31T10:00:00");
        // value(0) gives a null string for an empty list, so an expansion without results fails
        // the comparison and does not crash.
        QCOMPARE(expanded(QDate(2024, 3, 1), QDate(2024, 3, 31), weekly).value(0),
                 QStringLiteral("2024-03-11T09:00:00/2024-03-11T10:00:00"));
        // The 15th from the 20th begins on the 15th of the next month.
        const ScheduleData monthly = makeSeries(3, "2024-01-15T11:00:00", "2024-01-15T12:00:00", "2024-01-20T11:00:00",
                                                "2024-03-31T12:00:00");
        QCOMPARE(expanded(QDate(2024, 1, 1), QDate(2024, 3, 31), monthly),
                 (QStringList{"2024-02-15T11:00:00/2024-02-15T12:00:00", "2024-03-15T11:00:00/2024-03-15T12:00:00"}));
        // An occurrence is the series with its own date, keeping the series' own start and end.
        std::unique_ptr<ScheduleData> occurrence(kalvora::expandRecurrence(QDate(2024, 2, 1), QDate(2024, 2, 29), monthly).value(0));
        // February holds just one occurrence, so the pointer taken above is the whole list and
        // nothing else needs freeing. An empty list would give null, which stops the test here.
        QVERIFY(occurrence);
        QCOMPARE(occurrence->id, 9);
        QCOMPARE(occurrence->docName, QStringLiteral("Dr. Berg"));
        // The occurrence starts on 15 February, while seriesStart still holds the pattern's 15
        // January.
        QCOMPARE(occurrence->seriesStart, monthly.start);
        QCOMPARE(occurrence->recurrenceStart, monthly.recurrenceStart);
        // An occurrence expands like its series.
        QCOMPARE(expanded(QDate(2024, 1, 1), QDate(2024, 3, 31), *occurrence), expanded(QDate(2024, 1, 1), QDate(2024, 3, 31), monthly));
        // No recurrence, or a first day that is no date: nothing.
        const ScheduleData single = makeSeries(0, "2024-03-04T09:00:00", "2024-03-04T10:00:00", "2024-03-04T09:00:00",
                                               "2024-03-31T10:00:00");
        QVERIFY(expanded(QDate(2024, 1, 1), QDate(2024, 12, 31), single).isEmpty());
        // 30 February is the one bad value here; the pattern and the last day are valid, so the
        // empty result must come from the first day.
        const ScheduleData noFirstDay = makeSeries(1, "2024-03-04T09:00:00", "2024-03-04T10:00:00", "2024-02-30T09:00:00",
                                                   "2024-03-31T10:00:00");
        QVERIFY(expanded(QDate(2024, 1, 1), QDate(2024, 12, 31), noFirstDay).isEmpty());
        QCOMPARE(kalvora::countRecurrence(QDate(2024, 1, 1), QDate(2024, 12, 31), noFirstDay), 0);
    }
};

// The class declares Q_OBJECT inside a .cpp file, so the .moc include below has to stay, or its
// meta-object code would be missing at link time.
KALVORA_TEST_GUILESS_MAIN(TestPracticeRecurrence)
#include "test_practicerecurrence.moc"
