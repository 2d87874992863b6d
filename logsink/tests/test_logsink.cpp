// The logger, run as a real program in an isolated program folder.
#include "ctestenvironment.h"
#include "logsink.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Gives access to the value readers of the logger.
class ProbeLogsink : public Logsink
{
public:
    using Logsink::ConfigBackupFilePreserveDuration;
    using Logsink::ConfigMaxFileSize;
    // These getters expose what the two value readers stored, so sizeValues and durationValues can
    // check the parsing alone, without starting the probe program.
    quint64 maxSize() const { return m_maxFileSize; }
    int preserveCount() const { return m_preserveCount; }
    int preserveUnit() const { return m_preserveUnit; }
};

} // namespace

// The tests that run the probe share one sequence: init prepares an empty program folder, writeIni
// puts the configuration there, run starts the probe inside it, and the printed codes and the
// files left behind are compared. A test that needs a second configuration calls writeIni again in
// the same folder, so log files from its first run are still there.
class TestLogsink : public QObject
{
    Q_OBJECT

    QString m_folder; // a fresh program folder per test

    // Replaces the whole configuration. The section header is added here, so body holds just key
    // lines, each ended by a newline; an empty body gives a section without keys.
    void writeIni(const QString& body)
    {
        QFile f(m_folder + QStringLiteral("/Logsink.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Logsink]\n");
        f.write(body.toUtf8());
        f.close();
    }

    // Runs the probe from the program folder; returns the printed codes.
    QStringList run(const QStringList& commands, int timeoutMs = 30000)
    {
        QProcess p;
        p.setProcessEnvironment(ktest::environment().processEnvironment());
        p.setProgram(m_folder + QStringLiteral("/logsinkprobe"));
        p.setArguments(commands);
        p.start();
        // A probe that could not be started also ends up here, since waitForFinished returns false
        // for it too. The single word "timeout" matches no expected code list, so the comparison
        // in the test fails with a readable value.
        if (!p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
            return {QStringLiteral("timeout")};
        }
        // The probe prints one code per line; skipping empty parts drops the empty string after
        // the last newline, which would otherwise add an entry to the list.
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QString logText(const QString& name = QStringLiteral("Logsink.log")) const
    {
        QFile f(m_folder + QLatin1Char('/') + name);
        // A missing file reads as empty text, so reloadOnChange can poll the log before the logger
        // has created it.
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }

    QStringList rotated() const
    {
        // The underscore in the pattern keeps the live Logsink.log out of the list.
        return QDir(m_folder).entryList({QStringLiteral("Logsink_*.log")}, QDir::Files, QDir::Name);
    }

    static void touch(const QString& path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // rotationNameTaken compares against this exact content to prove that an existing file was
        // not overwritten.
        f.write("old\n");
    }

private slots:
    void init()
    {
        // QtTest calls init before each test function and again for each data row. The static
        // counter goes on across these calls, so the folders are prog1, prog2 and so on and no row
        // sees another row's files.
        static int n = 0;
        m_folder = ktest::environment().root() + QStringLiteral("/prog%1/bin").arg(++n);
        QVERIFY(QDir().mkpath(m_folder));
        // The logger is tested in a program folder of its own, so the probe is copied there.
        // QFile::copy also copies the permissions, which keeps the copy executable. With
        // LOGSINK_PROBE unset the copy fails and the test stops here.
        QVERIFY(QFile::copy(qEnvironmentVariable("LOGSINK_PROBE"), m_folder + QStringLiteral("/logsinkprobe")));
    }

    void filterAndReturnCodes()
    {
        writeIni(QStringLiteral("timestamp=off\ntarget=file\ncomponent=Main,-Viewer\nlevel=info\n"));
        // Expected in this order: 103 for no component, for the excluded Viewer and for the
        // unlisted Other; 105 for level 5, one past critical (4); 106 for level 1, which lies
        // below info (2); then 0 for the two messages that are written.
        const QStringList codes = run({QStringLiteral("log|NULL|2|a"), QStringLiteral("log|Viewer|2|b"),
                                       QStringLiteral("log|Other|2|c"), QStringLiteral("log|Main|5|d"),
                                       QStringLiteral("log|Main|1|e"), QStringLiteral("log|Main|2|hello"),
                                       QStringLiteral("log|Logsink|4|own")});
        QCOMPARE(codes, QStringList({"103", "103", "103", "105", "106", "0", "0"}));
        // "Logsink" is always enabled and makes the field at least seven wide.
        QCOMPARE(logText(), QStringLiteral("[I][Main   ] hello\n[C][Logsink] own\n"));
    }

    void timeStampAndFieldWidth()
    {
        // CommonModule is the longest enabled name with 12 characters, so Main is padded with
        // eight spaces to the same width, even in the line written before CommonModule logs
        // anything.
        writeIni(QStringLiteral("timestamp=on\ntarget=file\ncomponent=Main,CommonModule\nlevel=trace\n"));
        QCOMPARE(run({QStringLiteral("log|Main|3|first"), QStringLiteral("log|CommonModule|0|second")}),
                 QStringList({"0", "0"}));
        const QStringList lines = logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        const QRegularExpression stamp(QStringLiteral("^\\[(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})\\]"));
        const auto m = stamp.match(lines.at(0));
        QVERIFY2(m.hasMatch(), qPrintable(lines.at(0)));
        // The stamp is 21 characters with its brackets: mid(1, 19) takes the date and time between
        // them, and mid(21) below takes the rest of the line. The time has to lie within a minute
        // of now, which also shows that local time is written.
        const QDateTime when = QDateTime::fromString(m.captured(0).mid(1, 19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(qAbs(when.secsTo(QDateTime::currentDateTime())) < 60);
        QCOMPARE(lines.at(0).mid(21), QStringLiteral("[W][Main        ] first"));
        QCOMPARE(lines.at(1).mid(21), QStringLiteral("[T][CommonModule] second"));
    }

    void messageForms()
    {
        writeIni(QStringLiteral("target=file\ncomponent=Main\nlevel=trace\n"));
        // A text of 5000 characters is cut to 4095 and still reports 0, so a caller is not told
        // about the cut. The non-ASCII text has to come back unchanged when the file is read as
        // UTF-8.
        QCOMPARE(run({QStringLiteral("logf|Main|2|5000"), QStringLiteral("lognul|Main|2"),
                      QString::fromUtf8("logq|Main|2|Ünïcode ✓")}),
                 QStringList({"0", "0", "0"}));
        const QStringList lines = logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringLiteral("[I][Main   ] ") + QString(4095, QLatin1Char('x')));
        QCOMPARE(lines.at(1), QStringLiteral("[I][Main   ] before"));
        QCOMPARE(lines.at(2), QString::fromUtf8("[I][Main   ] Ünïcode ✓"));
    }

    void outputTargets_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("fileWritten");
        QTest::newRow("console only") << "target=console\ncomponent=Main\nlevel=trace\n" << "0" << false;
        // Target words are case-sensitive. The message still returns 0 although no log file
        // appears.
        QTest::newRow("Console is no target word") << "target=Console\ncomponent=Main\nlevel=trace\n" << "0" << false;
        // A level word in the wrong case does not act as info: the message has level 3, which info
        // would let through, yet it is refused with 106.
        QTest::newRow("Info is no level word") << "target=file\ncomponent=Main\nlevel=Info\n" << "106" << false;
        QTest::newRow("no configuration keys") << "" << "103" << false;
        // The logger does not create the missing folder; it reports 102. The check on Logsink.log
        // also shows that it does not fall back to the default file.
        QTest::newRow("folder missing") << "target=file\nfile=missing/app.log\ncomponent=Main\nlevel=trace\n" << "102" << false;
    }

    void outputTargets()
    {
        QFETCH(QString, ini);
        QFETCH(QString, code);
        QFETCH(bool, fileWritten);
        writeIni(ini);
        QCOMPARE(run({QStringLiteral("log|Main|3|line")}), QStringList({code}));
        QCOMPARE(QFile::exists(m_folder + QStringLiteral("/Logsink.log")), fileWritten);
    }

    void noConfigurationWritesNothing()
    {
        // Without a configuration file even the component Logsink is refused, although
        // filterAndReturnCodes shows it enabled without being listed once a configuration exists.
        QCOMPARE(run({QStringLiteral("log|Main|4|x"), QStringLiteral("log|Logsink|4|x")}),
                 QStringList({"103", "103"}));
        QVERIFY(QDir(m_folder).entryList(QDir::Files).size() == 1); // only the probe
    }

    void logFileKey()
    {
        // The folder has to exist beforehand, because the logger answers 102 for a missing one, as
        // the "folder missing" row shows. A relative path is taken from the program folder.
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("/logs")));
        writeIni(QStringLiteral("target=file\nfile=logs/app.log\ncomponent=Main\nlevel=trace\n"));
        QCOMPARE(run({QStringLiteral("log|Main|2|relative")}), QStringList({"0"}));
        QCOMPARE(logText(QStringLiteral("logs/app.log")), QStringLiteral("[I][Main   ] relative\n"));

        // A path with a leading slash or a drive letter is ignored and the message goes to the
        // default Logsink.log. Both rounds use the same folder, so the two equal lines expected
        // below also prove that a second run appends.
        for (const QString& ignored : {QStringLiteral("/var/log/app.log"), QStringLiteral("C:/logs/app.log")}) {
            writeIni(QStringLiteral("target=file\ncomponent=Main\nlevel=trace\nfile=") + ignored + QLatin1Char('\n'));
            QCOMPARE(run({QStringLiteral("log|Main|2|kept")}), QStringList({"0"}));
        }
        QCOMPARE(logText(), QStringLiteral("[I][Main   ] kept\n[I][Main   ] kept\n"));
    }

    void assertion()
    {
        writeIni(QStringLiteral("target=file\ncomponent=common\nlevel=critical\n"));
        // The one assert command leaves two records, for 'value == 2' with a reason and for 'value
        // == 3' with an empty one, but prints a single code. Assertions are logged as critical
        // under the component common, so both must be enabled for the text to appear.
        QCOMPARE(run({QStringLiteral("assert|the reason"), QStringLiteral("log|common|4|after")}),
                 QStringList({"0", "0"}));
        const QString text = logText();
        QVERIFY2(text.startsWith(QStringLiteral("[C][common ] Assertion Failed: the reason\n\tExpression: 'value == 2'\n\tFile: ")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\n\tFunction: int main(int, char**)\n\tLine: ")));
        QVERIFY(text.contains(QStringLiteral("Assertion Failed: \n\tExpression: 'value == 3'")));
        QVERIFY(text.endsWith(QStringLiteral("[C][common ] after\n")));

        writeIni(QStringLiteral("target=file\ncomponent=Main\nlevel=trace\n"));
        // The log of the first half has to go, or the final check would find that file instead of
        // showing that the second run wrote none. With common not enabled the assertion is silent
        // and the probe still returns 0.
        QFile::remove(m_folder + QStringLiteral("/Logsink.log"));
        QCOMPARE(run({QStringLiteral("assert|quiet")}), QStringList({"0"}));
        QVERIFY(!QFile::exists(m_folder + QStringLiteral("/Logsink.log")));
    }

    void sizeValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint64>("bytes");
        // Units are decimal and ignore case and surrounding spaces: 10MB is 10 * 1000000. A
        // negative number, an unknown or missing unit and text that is no number all give 0.
        QTest::newRow("10MB") << "10MB" << quint64(10000000);
        QTest::newRow("2kb") << "2kb" << quint64(2000);
        QTest::newRow("100 byte") << " 100 byte " << quint64(100);
        QTest::newRow("0mb") << "0mb" << quint64(0);
        QTest::newRow("-1mb") << "-1mb" << quint64(0);
        QTest::newRow("5gb") << "5gb" << quint64(0);
        // 5000 * 1000000 is above 4294967295, so a product computed in 32 bits would wrap and fail
        // this row.
        QTest::newRow("5000mb, beyond 32 bits") << "5000mb" << quint64(5000000000ULL);
        QTest::newRow("bare number") << "12" << quint64(0);
        QTest::newRow("empty") << "" << quint64(0);
        QTest::newRow("not a number") << "abcmb" << quint64(0);
    }

    void sizeValues()
    {
        QFETCH(QString, text);
        QFETCH(quint64, bytes);
        ProbeLogsink logger;
        logger.ConfigMaxFileSize(text);
        QCOMPARE(logger.maxSize(), bytes);
    }

    void durationValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("unit");
        // The units are 1 day, 2 week, 3 month and 4 year. Plural forms are not accepted: "2weeks"
        // gives the same 99 years as an empty value, so a misspelt unit keeps files longer instead
        // of deleting them early.
        QTest::newRow("2weeks is unknown") << "2weeks" << 99 << 4;
        // A negative count becomes 0 while its unit is still read; retentionAtCreation shows that
        // this setting keeps old files.
        QTest::newRow("-3day") << "-3day" << 0 << 1;
        QTest::newRow("1month") << "1month" << 1 << 3;
        QTest::newRow("3 Week") << "3 Week" << 3 << 2;
        QTest::newRow("2year") << "2YEAR" << 2 << 4;
        QTest::newRow("empty") << "" << 99 << 4;
    }

    void durationValues()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(int, unit);
        ProbeLogsink logger;
        logger.ConfigBackupFilePreserveDuration(text);
        QCOMPARE(logger.preserveCount(), count);
        QCOMPARE(logger.preserveUnit(), unit);
    }

    void unitWarnings()
    {
        writeIni(QStringLiteral("target=file\ncomponent=Main\nlevel=warning\nmax_size=5gb\npreserve_duration=2weeks\n"));
        // The warnings about the configuration come out under Logsink ahead of the first message,
        // and they pass because the level is warning. The rejected size counts as 0, and the check
        // at the end shows that this does not rotate the file.
        QCOMPARE(run({QStringLiteral("log|Main|3|x")}), QStringList({"0"}));
        QCOMPARE(logText(), QStringLiteral("[W][Logsink] WARNING: Unrecognized file size unit 'gb'\n"
                                           "[W][Logsink] WARNING: Unrecognized duration unit 'weeks'\n"
                                           "[W][Main   ] x\n"));
        QVERIFY(rotated().isEmpty());
    }

    void rotationBySize()
    {
        writeIni(QStringLiteral("target=file\ncomponent=Main\nlevel=trace\nmax_size=30byte\n"));
        // 21 bytes per line: the second line reaches the limit.
        QCOMPARE(run({QStringLiteral("log|Main|2|12345678"), QStringLiteral("log|Main|2|abcdefgh"),
                      QStringLiteral("log|Main|2|next")}),
                 QStringList({"0", "0", "0"}));
        // The size is checked after a line is written: the first line stays below 30 bytes, the
        // second passes the limit and still belongs to the rotated file, and "next" starts a new
        // Logsink.log.
        const QStringList files = rotated();
        QCOMPARE(files.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^Logsink_\\d{8}_\\d{6}\\.log$")).match(files.at(0)).hasMatch());
        QCOMPARE(logText(files.at(0)), QStringLiteral("[I][Main   ] 12345678\n[I][Main   ] abcdefgh\n"));
        QCOMPARE(logText(), QStringLiteral("[I][Main   ] next\n"));
    }

    void rotationNameTaken()
    {
        // With a limit of one byte each message fills the file, so two messages cause two
        // rotations.
        writeIni(QStringLiteral("target=file\ncomponent=Main\nlevel=trace\nmax_size=1byte\n"));
        // Take the plain names of the next seconds so each rotation needs a counter.
        const QDateTime now = QDateTime::currentDateTime();
        QStringList taken;
        // Ten seconds of names are blocked because the probe's rotations happen some time after
        // now was read. The run has to fall within that window for the counter to be needed.
        for (int s = 0; s < 10; ++s) {
            const QString name = QStringLiteral("Logsink_%1.log").arg(now.addSecs(s).toString(QStringLiteral("yyyyMMdd_hhmmss")));
            touch(m_folder + QLatin1Char('/') + name);
            taken << name;
        }
        QCOMPARE(run({QStringLiteral("log|Main|2|one"), QStringLiteral("log|Main|2|two")}), QStringList({"0", "0"}));
        QStringList counted;
        for (const QString& f : rotated()) {
            if (!taken.contains(f))
                counted << f;
            else
                QCOMPARE(logText(f), QStringLiteral("old\n"));
        }
        QCOMPARE(counted.size(), 2);
        // Two rotations in the same second give _1 and _2; if the second changes between them,
        // both end in _1 under different times. The pattern accepts either case.
        const QRegularExpression withCounter(QStringLiteral("^Logsink_\\d{8}_\\d{6}_([12])\\.log$"));
        for (const QString& f : counted)
            QVERIFY2(withCounter.match(f).hasMatch(), qPrintable(f));
        // The last message triggered a rotation too, and a new live file is not created until
        // there is another message.
        QVERIFY(!QFile::exists(m_folder + QStringLiteral("/Logsink.log")));
    }

    void retentionAtCreation()
    {
        const QDateTime now = QDateTime::currentDateTime();
        const auto name = [](const QDateTime& t, const QString& tail) {
            return QStringLiteral("Logsink_") + t.toString(QStringLiteral("yyyyMMdd_hhmmss")) + tail + QStringLiteral(".log");
        };
        const QString old = name(now.addMonths(-2), QString());
        const QString oldCounter = name(now.addMonths(-1).addDays(-1), QStringLiteral("_1"));
        // With a limit of one month, the files two months old and one month and a day old must go,
        // with or without a counter, while ten days is recent enough. Logsink_old.log has no time
        // in its name and 999999 is no valid time, so those two are kept whatever their age.
        const QString recent = name(now.addDays(-10), QStringLiteral("_3"));
        for (const QString& f : {old, oldCounter, recent, QStringLiteral("Logsink_old.log"),
                                 QStringLiteral("Logsink_20240305_999999.log")})
            touch(m_folder + QLatin1Char('/') + f);
        touch(m_folder + QStringLiteral("/Logsink.log"));

        // The level has to be info, because the removal notices checked below are logged at that
        // level.
        writeIni(QStringLiteral("target=file\ncomponent=Main\nlevel=info\npreserve_duration=1month\n"));
        QCOMPARE(run({QStringLiteral("log|Main|2|x")}), QStringList({"0"}));
        QStringList left = rotated();
        left.sort();
        QStringList expected {recent, QStringLiteral("Logsink_20240305_999999.log"), QStringLiteral("Logsink_old.log")};
        // Both lists are sorted the same way, so the comparison does not depend on how QDir orders
        // names.
        expected.sort();
        QCOMPARE(left, expected);
        const QString text = logText();
        QVERIFY(text.contains(QStringLiteral("[I][Logsink] Log file ") + m_folder + QLatin1Char('/') + old + QStringLiteral(" removed.")));
        QVERIFY(text.contains(oldCounter + QStringLiteral(" removed.")));

        // A negative count keeps everything.
        touch(m_folder + QLatin1Char('/') + old);
        writeIni(QStringLiteral("target=file\ncomponent=Main\nlevel=info\npreserve_duration=-3day\n"));
        run({QStringLiteral("log|Main|2|x")});
        QVERIFY(QFile::exists(m_folder + QLatin1Char('/') + old));
    }

    void reloadOnChange()
    {
        writeIni(QStringLiteral("target=file\ncomponent=Main\nlevel=critical\n"));
        QProcess p;
        p.setProcessEnvironment(ktest::environment().processEnvironment());
        // The probe is started directly because run would block until it ends, and here the
        // configuration must change while it is running.
        p.start(m_folder + QStringLiteral("/logsinkprobe"), {QStringLiteral("waitlevel|6000")});
        QVERIFY(p.waitForStarted());
        QTest::qWait(500);
        QVERIFY(!logText().contains(QStringLiteral("tick")));
        writeIni(QStringLiteral("target=file\ncomponent=Main\nlevel=debug\n"));
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("[D][Main   ] tick")), 5000);
        // Deleting the file keeps the switches in force.
        QFile::remove(m_folder + QStringLiteral("/Logsink.ini"));
        QTest::qWait(200);
        // The count is taken after a pause that gives the logger time to notice the deletion. New
        // debug ticks after that show that the last level read stays in force instead of logging
        // being switched off.
        const int before = logText().count(QStringLiteral("tick"));
        QTRY_VERIFY_WITH_TIMEOUT(logText().count(QStringLiteral("tick")) > before, 5000);
        QVERIFY(p.waitForFinished(15000));
    }

    void manyThreadsWholeLines()
    {
        writeIni(QStringLiteral("timestamp=on\ntarget=file\ncomponent=Main\nlevel=trace\n"));
        QCOMPARE(run({QStringLiteral("threads|8|400")}), QStringList({"0"}));
        const QStringList lines = logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The count finds lost or extra lines, 3200 in all; the pattern, anchored at both ends,
        // finds lines that threads have mixed into each other.
        QCOMPARE(lines.size(), 8 * 400);
        const QRegularExpression whole(QStringLiteral(
            "^\\[\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\]\\[I\\]\\[Main   \\] thread [0-7] line \\d+ payload-abcdefghijklmnopqrstuvwxyz$"));
        for (const QString& line : lines)
            QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestLogsink)
#include "test_logsink.moc"
