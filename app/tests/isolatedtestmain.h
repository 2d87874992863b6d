/*
 * Gives a test a main() that runs in two passes, told apart by an environment variable. The first
 * pass copies the running executable, prepares an environment for it, starts the copy and waits.
 * The second pass finds the marker set, applies the test environment and runs the test object
 * under a QApplication. The child's exit code is handed back, so the caller sees the test's own
 * result.
 */
#pragma once
// Test entry for the main program's tests that need the program's own folder
// layout (locale and setting folders beside the program folder) or a private
// network namespace. The test runs again as a copy inside the isolated
// program folder; with the namespace it runs under "unshare -rn", where only
// the loopback interface exists.

#include "ctestenvironment.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QtTest>

namespace apptest {

// eNetworkNamespace is a wish: when the probe fails the test still runs in the program folder, and
// insideNetworkNamespace() stays false for it.
enum EIsolation { eProgramFolder = 0, eNetworkNamespace = 1 };

// Only the variable's presence counts, not its value. runIsolated() sets it for the child; without
// it the child would copy and start itself again without end.
inline bool isIsolatedChild()
{
    return qEnvironmentVariableIsSet("KALVORA_TEST_ISOLATED_CHILD");
}

// True inside the private network namespace made for this test.
inline bool insideNetworkNamespace()
{
    return qEnvironmentVariableIsSet("KALVORA_TEST_NETNS");
}

// Tries a real "unshare" on a command that does nothing, since the tool may be absent or the
// kernel may refuse user namespaces. Either case gives false.
inline bool canUnshareNetwork()
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-rn"), QStringLiteral("true")});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

inline int runIsolated(int argc, char** argv, EIsolation isolation)
{
    QCoreApplication app(argc, argv);
    const ktest::CTestEnvironment& env = ktest::environment();
    // The link names the running binary itself, whatever argv[0] holds.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString copy = env.installFile(self);
    if (copy.isEmpty()) {
        qCritical("cannot copy %s into the program folder", qPrintable(self));
        return 1;
    }
    QFile::setPermissions(copy, QFile::permissions(self));

    QProcessEnvironment childEnv = env.processEnvironment();
    const QString libraries = ktest::CTestEnvironment::buildDir() + QStringLiteral("/bin");
    const QString previous = childEnv.value(QStringLiteral("LD_LIBRARY_PATH"));
    // The build's libraries come first. The colon is added only before a non-empty old value,
    // because the loader reads an empty entry as the current directory.
    childEnv.insert(QStringLiteral("LD_LIBRARY_PATH"),
                    previous.isEmpty() ? libraries : libraries + QLatin1Char(':') + previous);
    childEnv.insert(QStringLiteral("KALVORA_TEST_ISOLATED_CHILD"), QStringLiteral("1"));

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QString program = copy;
    if (isolation == eNetworkNamespace) {
        if (canUnshareNetwork()) {
            childEnv.insert(QStringLiteral("KALVORA_TEST_NETNS"), QStringLiteral("1"));
            // After "sh -c script" the next word becomes $0 and the rest $@, so the copy and its
            // arguments pass through unsplit. A new namespace starts with loopback down, hence the
            // "ip link" step; exec then puts the test in the shell's place.
            arguments = QStringList {QStringLiteral("-rn"), QStringLiteral("sh"), QStringLiteral("-c"),
                                     QStringLiteral("ip link set lo up && exec \"$0\" \"$@\""), copy}
                        + arguments;
            program = QStringLiteral("unshare");
        } else {
            qWarning("no private network namespace here: the network cases are skipped");
        }
    }

    QProcess child;
    child.setProcessEnvironment(childEnv);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setWorkingDirectory(env.programFolder());
    child.start(program, arguments);
    // The test itself has no time limit; only its start has.
    if (!child.waitForStarted(10000) || !child.waitForFinished(-1))
        return 1;
    // After a crash exitCode() means nothing, so a crash counts as 1.
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 1;
}

} // namespace apptest

// The isolation argument matters only in the first pass, which returns before a QApplication
// exists. In the child, apply() comes before the QApplication so that the application starts up
// with the test's environment.
#define KALVORA_APP_TEST_MAIN(TestObject, isolation)                      \
    int main(int argc, char** argv)                                       \
    {                                                                     \
        if (!apptest::isIsolatedChild())                                  \
            return apptest::runIsolated(argc, argv, isolation);           \
        ktest::environment().apply();                                     \
        QApplication app(argc, argv);                                     \
        app.setAttribute(Qt::AA_Use96Dpi, true);                          \
        TestObject tc;                                                    \
        QTEST_SET_MAIN_SOURCE_PATH                                        \
        return QTest::qExec(&tc, argc, argv);                             \
    }
