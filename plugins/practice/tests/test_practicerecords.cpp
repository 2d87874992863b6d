// The practice tab's records: a schedule to its wire form and back (wall-clock
// texts, also on clock-change days of the zone the test runs in), recurrence
// words, the clinic-schedule test and the opening-hours entry for drawing.
#include "ctestenvironment.h"
#include "recurrence.h"
#include "scheduledata.h"

#include <QJsonObject>
#include <QtTest>

using kalvora::ScheduleData;
using kpquellarclient::zezedor::SScheduleInfo;

// Checks the conversions between the records exchanged with the server and those the tab works
// with, using values built in memory and no client. Where a test is table-driven, Qt Test first
// runs the function of the same name ending in _data and then the test once per row, so the column
// names and types there must match the QFETCH lines. The tests share no state: each builds its own
// records, so they can run singly or in another order.
class TestPracticeRecords : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("plain") << "2024-06-12T09:30:00" << "2024-06-12T10:00:00";
        // On this day Berlin clocks jump from 02:00 to 03:00, so 02:30 does not exist there; a
        // conversion through local time would shift it or make it invalid. In other zones the row
        // is an ordinary time.
        QTest::newRow("berlin-spring-gap") << "2024-03-31T02:30:00" << "2024-03-31T03:30:00";
        // Here 02:30 happens twice in Berlin, an hour apart, and the text does not say which is
        // meant; it must still come back unchanged.
        QTest::newRow("berlin-autumn-twice") << "2024-10-27T02:30:00" << "2024-10-27T02:45:00";
        QTest::newRow("newyork-spring-gap") << "2024-03-10T02:15:00" << "2024-03-10T03:15:00";
        QTest::newRow("newyork-autumn-twice") << "2024-11-03T01:30:00" << "2024-11-03T01:59:00";
        // The end lies on the next day and in the next year, so the date has to be carried along
        // with the time.
        QTest::newRow("midnight") << "2024-12-31T23:00:00" << "2025-01-01T00:00:00";
    }
    void roundTrip()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        SScheduleInfo info;
        info.id = 42;
        info.startTimestamp = start;
        info.endTimestamp = end;
        info.type = 1;
        info.docName = QStringLiteral("Dr. Berg");
        info.chartNo = QStringLiteral("K0002");
        info.patLastName = QStringLiteral("Okafor");
        info.patFirstName = QStringLiteral("Ben");
        info.chairName = QStringLiteral("Chair 2");
        info.description = QStringLiteral("Bracket check");
        info.recurrenceType = kpquellarclient::zezedor::Weekly;
        // The series bounds reuse the row's texts, so they go through the same clock-change cases
        // as the start and end.
        info.recurrenceStartTime = start;
        info.recurrenceEndTime = end;

        const ScheduleData data(info);
        // Date and time are cut from the text and compared apart, "2024-03-31" and "02:30:00" for
        // the spring row, so the expected value never depends on the zone's rules.
        QCOMPARE(data.start.date(), QDate::fromString(start.left(10), Qt::ISODate));
        QCOMPARE(data.start.time(), QTime::fromString(start.mid(11), QStringLiteral("HH:mm:ss")));
        // Nothing in the info sets these, so they must hold their starting values.
        QVERIFY(data.visible);
        QCOMPARE(data.column, 0);
        QCOMPARE(data.columnCount, 0);
        QVERIFY(!data.color.isValid());

        const SScheduleInfo back = data.toScheduleInfo();
        QCOMPARE(back.toJson(), info.toJson());
        // Compared by itself, so the check does not depend on the id being part of the JSON.
        QCOMPARE(back.id, info.id);
        // Copies keep every field, the working ones too.
        ScheduleData copy;
        // Assigning to an existing record exercises the assignment operator rather than the copy
        // constructor.
        copy = data;
        QCOMPARE(copy.toScheduleInfo().toJson(), info.toJson());
    }

    // Text that is no timestamp is not kept: it becomes an invalid time and is written back as
    // empty, just like a time that was never set.
    void unparsedTimesStayInvalid()
    {
        SScheduleInfo info;
        info.startTimestamp = QStringLiteral("yesterday");
        const ScheduleData data(info);
        QVERIFY(!data.start.isValid());
        QVERIFY(data.toScheduleInfo().startTimestamp.isEmpty());
        QVERIFY(ScheduleData().toScheduleInfo().recurrenceEndTime.isEmpty());
    }

    // An unknown word reads -1; such a schedule has no occurrences, and -1 is written as an empty word.
    void unknownRecurrenceWord()
    {
        QJsonObject o{{"id", 7}, {"startTimestamp", "2024-03-04T09:00:00"}, {"endTimestamp", "2024-03-04T10:00:00"},
                      {"recurrenceType", "Fortnightly"}, {"recurrenceStartTime", "2024-03-01T09:00:00"},
                      {"recurrenceEndTime", "2024-06-01T10:00:00"}};
        const ScheduleData data(SScheduleInfo::fromJson(o));
        QCOMPARE(data.recurrenceType, -1);
        // An unknown word still counts as a series, so code that branches on isSeries() must cope
        // with one that yields no days. The year asked for below encloses the series' own bounds,
        // so the empty result comes from the word and not from the range.
        QVERIFY(data.isSeries());
        QVERIFY(kalvora::expandRecurrence(QDate(2024, 1, 1), QDate(2024, 12, 31), data).isEmpty());
        QCOMPARE(kalvora::countRecurrence(QDate(2024, 1, 1), QDate(2024, 12, 31), data), 0);
        QCOMPARE(data.toScheduleInfo().toJson().value("recurrenceType").toString(), QString());
    }

    void clinicSchedule_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("clinic");
        // Both types appear with both outcomes, which shows that the type does not decide; one of
        // the two names is enough to make it a patient's schedule.
        QTest::newRow("no patient") << "" << "" << 0 << true;
        QTest::newRow("private without patient") << "" << "" << 1 << true;
        QTest::newRow("first name only") << "Ben" << "" << 0 << false;
        QTest::newRow("last name only") << "" << "Okafor" << 1 << false;
    }
    void clinicSchedule()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, type);
        QFETCH(bool, clinic);
        ScheduleData data;
        data.patFirstName = first;
        data.patLastName = last;
        data.type = type;
        data.chartNo = QStringLiteral("K0001"); // only the names count
        QCOMPARE(data.isClinicSchedule(), clinic);
    }

    void practiceTime_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("dayOfWeek");
        QTest::addColumn<float>("startHour");
        QTest::addColumn<float>("endHour");
        QTest::addColumn<QTime>("endTime");
        // Hours are fractions of a day's clock: 08:30 gives 8 + 30/60 = 8.5.
        QTest::newRow("Mo") << "Mo" << "08:30:00" << "17:00:00" << 1 << 8.5f << 17.0f << QTime(17, 0);
        // Sunday is 0 here, whereas QDate::dayOfWeek() gives 7, so the two cannot be compared
        // directly.
        QTest::newRow("Su") << "Su" << "09:15:00" << "12:45:00" << 0 << 9.25f << 12.75f << QTime(12, 45);
        // An end of 00:00 means the end of the same day: 24.0 as an hour, which keeps it after the
        // start. QTime cannot hold 24:00, so the time form is 23:59:59.
        QTest::newRow("Sa midnight") << "Sa" << "10:00:00" << "00:00:00" << 6 << 10.0f << 24.0f << QTime(23, 59, 59);
        // 23:59 is taken as the full day too, giving 24.0 instead of about 23.98.
        QTest::newRow("Fr 23:59") << "Fr" << "10:00:00" << "23:59:00" << 5 << 10.0f << 24.0f << QTime(23, 59, 59);
        // An unknown day code gives -1, yet the hours are still read.
        QTest::newRow("unknown code") << "Xx" << "10:00:00" << "11:00:00" << -1 << 10.0f << 11.0f << QTime(11, 0);
    }
    void practiceTime()
    {
        QFETCH(QString, day);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, dayOfWeek);
        QFETCH(float, startHour);
        QFETCH(float, endHour);
        QFETCH(QTime, endTime);
        const kalvora::SPracticeTime time(day, start, end);
        QCOMPARE(time.dayOfWeek, dayOfWeek);
        QCOMPARE(time.startHour, startHour);
        QCOMPARE(time.endHour, endHour);
        QCOMPARE(time.startTime(), QTime::fromString(start, QStringLiteral("HH:mm:ss")));
        QCOMPARE(time.endTime(), endTime);
    }

    void unsetPracticeTime()
    {
        // The unset day must be -1, because 0 would stand for Sunday.
        const kalvora::SPracticeTime unset;
        QCOMPARE(unset.dayOfWeek, -1);
        QCOMPARE(unset.startHour, 0.0f);
        QCOMPARE(unset.endHour, 0.0f);
    }
};

// The moc output is included after the class because a Q_OBJECT class declared in a .cpp needs it
// there; Qt Test finds the private slots through it.
KALVORA_TEST_GUILESS_MAIN(TestPracticeRecords)
#include "test_practicerecords.moc"
