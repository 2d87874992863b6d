// The disc writer program as its callers start it: the engine beside it is
// loaded by path, and without a usable engine or without anything to write it
// ends at once without a window.

#include "ctestenvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

class TestDiscwriterProgram : public QObject
{
    Q_OBJECT

private slots:
    void withoutEngine_data();
    void withoutEngine();
    void withoutArgumentsNothingIsBurned();

private:
    struct SRun
    {
        // Stays -1 when the program did not start, ran out of time or crashed, so a test can tell
        // those cases from an exit code the program chose.
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    QString install(const QString& folder, const QString& engine);
    SRun run(const QString& program, const QStringList& arguments, const QString& config = QString());
};

QString TestDiscwriterProgram::install(const QString& folder, const QString& engine)
{
    // An empty engine name leaves the folder without a library, which is the "no library" case.
    // Otherwise the engine's own build folder supplies a file with the one fixed name
    // libDiscwriter.so, so the variants differ in content and not in name.
    const ktest::CTestEnvironment& env = ktest::environment();
    QDir().mkpath(env.runtimeFolder(folder));
    const QString program
        = env.installFile(ktest::CTestEnvironment::buildDir() + QStringLiteral("/tool/Discwriter/Discwriter"), folder);
    if (!engine.isEmpty()) {
        env.installFile(ktest::CTestEnvironment::buildDir() + QStringLiteral("/testbin/%1/libDiscwriter.so").arg(engine),
                        folder);
    }
    return program;
}

TestDiscwriterProgram::SRun TestDiscwriterProgram::run(const QString& program, const QStringList& arguments,
                                                       const QString& config)
{
    QProcess process;
    QProcessEnvironment env = ktest::environment().processEnvironment();
    // Lets Qt start on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!config.isEmpty())
        env.insert(QStringLiteral("KALVORA_FAKE_DISCWRITER"), config);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    SRun result;
    if (!process.waitForFinished(30000)) {
        // The second wait lets the killed process be reaped before QProcess is destroyed. The
        // result returned keeps exit code -1 and empty output.
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

void TestDiscwriterProgram::withoutEngine_data()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("no library") << QString();
    QTest::newRow("no factory") << QStringLiteral("nofactory");
}

void TestDiscwriterProgram::withoutEngine()
{
    QFETCH(QString, engine);
    // The row's tag names the folder, with "no library" becoming tool/no_library. Each row thus
    // has its own folder and cannot pick up a library installed for the other.
    const QString program = install(QStringLiteral("tool/%1").arg(QTest::currentDataTag()).replace(' ', '_'), engine);
    QVERIFY(!program.isEmpty());
    const SRun result = run(program, {QStringLiteral("-Locale:en_US"), ktest::environment().root()});
    QCOMPARE(result.out, QByteArray("Error\n"));
    // On Unix a program that returns -1 is seen by its parent as 255, which also keeps it apart
    // from the -1 of run().
    QCOMPARE(result.exitCode, 255);
}

void TestDiscwriterProgram::withoutArgumentsNothingIsBurned()
{
    const QString program = install(QStringLiteral("tool/fake"), QStringLiteral("fakeengine"));
    const QString root = ktest::environment().root();
    const QString config = root + QStringLiteral("/fake.json");
    const QString log = root + QStringLiteral("/fake-calls.txt");
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(QJsonObject {{"log", log}}).toJson());
    // Closing flushes the JSON to disk before the child process starts.
    file.close();

    const SRun result = run(program, {}, config);
    // Excluding -1 as well as 0 means that a crash or a timeout cannot pass for the refusal tested
    // here.
    QVERIFY(result.exitCode != 0 && result.exitCode != -1);
    QVERIFY2(result.err.startsWith("usage: Discwriter"), result.err.constData());
    QVERIFY(result.out.isEmpty());
    QFile calls(log);
    QVERIFY(calls.open(QIODevice::ReadOnly));
    // The whole log is compared, so one more logged call, before or after the release, fails the
    // test.
    QCOMPARE(calls.readAll(), QByteArray("Release\n"));
}

KALVORA_TEST_GUILESS_MAIN(TestDiscwriterProgram)
#include "test_program.moc"
