// The keyboard layer starts the configured program with an argument list,
// keeps that one process and ends exactly it; others are left running.
#include "ctestenvironment.h"
#include "cscreenkeyboard.h"
#include "windowsversion.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>

namespace {

// Signal 0 delivers nothing and only tests that the process exists and may be signalled. The test
// for a positive id matters because kill() takes 0 and negative values as process groups.
bool alive(qint64 pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0;
}

// A file that cannot be opened gives an empty list, so a test can poll before the first line has
// been written. Blank lines are skipped, so a trailing newline adds no entry.
QList<qint64> pids(const QString& path)
{
    QList<qint64> list;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                list << line.trimmed().toLongLong();
        }
    }
    return list;
}

} // namespace

class TestScreenKeyboard : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        qputenv("KALVORA_STUB_PID_FILE", QFile::encodeName(m_dir.filePath(QStringLiteral("pids"))));
    }

    void versionQuerySucceeds()
    {
        kalvora::SWindowsVersion version;
        QCOMPARE(kalvora::queryWindowsVersion(&version), 0);
        QVERIFY(version.major > 6 || (version.major == 6 && version.minor >= 1));
        QCOMPARE(kalvora::queryWindowsVersion(nullptr), -1);
    }

    void startsAndClosesItsOwnProcess()
    {
        const QString pidFile = m_dir.filePath(QStringLiteral("pids"));
        // The test counts lines from zero, so entries of an earlier run must go first.
        QFile::remove(pidFile);
        // A keyboard somebody else started.
        QProcess other;
        other.start(kalvora::CScreenKeyboard::programPath(), QStringList());
        QVERIFY(other.waitForStarted());
        QTRY_COMPARE(pids(pidFile).size(), 1);

        kalvora::CScreenKeyboard keyboard;
        keyboard.close(); // nothing started: nothing ends
        QVERIFY(alive(other.processId()));

        QVERIFY(keyboard.start());
        QTRY_COMPARE(pids(pidFile).size(), 2);
        const qint64 first = keyboard.processId();
        QCOMPARE(pids(pidFile).last(), first);
        QVERIFY(keyboard.isRunning());
        // A second start replaces the first.
        QVERIFY(keyboard.start());
        QTRY_COMPARE(pids(pidFile).size(), 3);
        // start() has waited for the first child to finish, and QProcess has collected it, so its
        // id is gone.
        QVERIFY(!alive(first));
        const qint64 second = keyboard.processId();
        keyboard.close();
        QVERIFY(!keyboard.isRunning());
        QVERIFY(!alive(second));
        QVERIFY(alive(other.processId()));
        other.kill();
        other.waitForFinished();
    }

    void missingProgramFails()
    {
        // The variable stays set for the rest of the run. Qt Test runs the slots in the order of
        // declaration, so a test added below this one has to set a working program again.
        qputenv("KALVORA_SCREEN_KEYBOARD", m_dir.filePath(QStringLiteral("no-such-keyboard")).toUtf8());
        kalvora::CScreenKeyboard keyboard;
        QVERIFY(!keyboard.start());
        QVERIFY(!keyboard.isRunning());
    }
};

KALVORA_TEST_MAIN(TestScreenKeyboard)
#include "test_screenkeyboard.moc"
