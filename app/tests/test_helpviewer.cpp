// The help viewer launcher against a stand-in viewer program that records
// each start and stays open until it is ended.
#include "help/chelpviewercontroller.h"
#include "ctestenvironment.h"

#include <QFile>
#include <QtTest>

#include <signal.h>

using kalvora::CHelpViewerController;

// Drives the help viewer controller with a shell script in place of the real viewer, named to it
// through an environment variable. Each start of the script appends a line to a record file and
// then sleeps, so the tests count starts from that file and judge by process id whether a viewer
// still runs. The record is removed before each test, so the counts start at zero. Starts and ends
// happen in another process, which is why most results are polled.
class TestHelpViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void startsOnceAndAgainAfterClose();
    void otherPathEndsTheOpenViewer();
    void missingFileOrProgram();
    void destructorEndsViewer();

private:
    QStringList starts() const;
    QString manual(const QString& name) const;
    // Signal 0 sends nothing and only asks whether the process exists. The guard keeps 0 and
    // negative numbers out, which kill() would take as process groups. An ended child still counts
    // as alive until its parent has reaped it, so callers poll for the end.
    static bool alive(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0; }

    QString m_record;
    QString m_viewer;
};

void TestHelpViewer::initTestCase()
{
    const QString root = ktest::environment().root();
    m_record = root + QStringLiteral("/starts.txt");
    m_viewer = root + QStringLiteral("/viewer.sh");
    QFile script(m_viewer);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // Writes the argument count and the first argument: a path "/x/a b.chm" passed whole gives
    // "1|/x/a b.chm", but split at the blank it would give "2|/x/a". The exec makes sleep take
    // over the shell's process id, so a signal to that id ends the sleep itself.
    script.write("#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"" + QFile::encodeName(m_record)
                 + "\"\nexec sleep 60\n");
    // Linux refuses to execute a file that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("KALVORA_HELP_VIEWER", QFile::encodeName(m_viewer));
}

void TestHelpViewer::init()
{
    QFile::remove(m_record);
    // Set again for each test, because missingFileOrProgram() leaves the variable pointing at a
    // program that does not exist.
    qputenv("KALVORA_HELP_VIEWER", QFile::encodeName(m_viewer));
}

QStringList TestHelpViewer::starts() const
{
    QFile file(m_record);
    // No record file means no start yet, which is an empty list and not an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString TestHelpViewer::manual(const QString& name) const
{
    const QString path = ktest::environment().runtimeFolder(QStringLiteral("resource")) + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("manual");
    return path;
}

void TestHelpViewer::startsOnceAndAgainAfterClose()
{
    const QString path = manual(QStringLiteral("Kalvora_User Manual_Eng.chm"));
    CHelpViewerController controller;
    QCOMPARE(controller.showHelp(path), 0);
    QTRY_COMPARE(starts(), QStringList {QStringLiteral("1|") + path}); // one argument, blank kept

    const qint64 pid = controller.viewerProcessId();
    QCOMPARE(controller.showHelp(path), 0);
    // A wrong second start would write its line a little later, so the test gives it time before
    // counting.
    QTest::qWait(200);
    QCOMPARE(starts().size(), 1);
    QCOMPARE(controller.viewerProcessId(), pid);

    // The user closes the viewer: the next use starts it again.
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    // The controller must have noticed the end first, or the next call could still take the viewer
    // for open.
    QTRY_VERIFY(!controller.findProcessWindow(pid));
    QCOMPARE(controller.showHelp(path), 0);
    QTRY_COMPARE(starts().size(), 2);
}

void TestHelpViewer::otherPathEndsTheOpenViewer()
{
    const QString first = manual(QStringLiteral("first.chm"));
    const QString second = manual(QStringLiteral("second.chm"));
    CHelpViewerController controller;
    QCOMPARE(controller.showHelp(first), 0);
    QTRY_COMPARE(starts().size(), 1);
    const qint64 firstPid = controller.viewerProcessId();

    QCOMPARE(controller.showHelp(second), 0);
    QTRY_COMPARE(starts().size(), 2);
    QCOMPARE(starts().last(), QStringLiteral("1|") + second);
    QTRY_VERIFY(!alive(firstPid));

    // Another path that is missing still ends the open viewer.
    const qint64 secondPid = controller.viewerProcessId();
    QCOMPARE(controller.showHelp(second + QStringLiteral(".missing")), -1);
    QTRY_VERIFY(!alive(secondPid));
    QCOMPARE(controller.helpFile(), QString());
}

void TestHelpViewer::missingFileOrProgram()
{
    CHelpViewerController controller;
    QCOMPARE(controller.showHelp(ktest::environment().root() + QStringLiteral("/none.chm")), -1);
    QTest::qWait(100);
    QVERIFY(starts().isEmpty());

    qputenv("KALVORA_HELP_VIEWER", QFile::encodeName(ktest::environment().root() + QStringLiteral("/no-viewer")));
    // The manual exists this time, so the -1 comes from the program that cannot be started.
    QCOMPARE(controller.showHelp(manual(QStringLiteral("m.chm"))), -1);
    QCOMPARE(controller.viewerProcessId(), 0);
}

void TestHelpViewer::destructorEndsViewer()
{
    // Declared outside the block so that the id outlives the controller.
    qint64 pid = 0;
    {
        CHelpViewerController controller;
        QCOMPARE(controller.showHelp(manual(QStringLiteral("m.chm"))), 0);
        pid = controller.viewerProcessId();
        QVERIFY(alive(pid));
    }
    QTRY_VERIFY(!alive(pid));
}

KALVORA_TEST_GUILESS_MAIN(TestHelpViewer)
#include "test_helpviewer.moc"
