// The editor as a real program under Xvfb against the imaging server
// stand-in with log-in off: its start-up requests, a second instance that
// says so and ends with 0, and a start after the first was killed.
#include "login/authclientconfig.h"
#include "ctestenvironment.h"
#include "standins.h"

#include <algorithm>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <signal.h>

namespace {

class CEditorProcess
{
public:
    CEditorProcess()
    {
        m_process.setProcessEnvironment(ktest::environment().processEnvironment());
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/formulary"), QStringList());
    }
    ~CEditorProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QString output()
    {
        m_output += m_process.readAll();
        return QString::fromUtf8(m_output);
    }
    bool waitFor(const QString& text, int ms = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!output().contains(text)) {
            if (timer.elapsed() > ms || m_process.state() == QProcess::NotRunning)
                return output().contains(text);
            m_process.waitForReadyRead(100);
        }
        return true;
    }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_output;
};

// Waits for the process's visible window titled `title`, gives it the focus
// and presses Return through the X server's test extension until the process ends.
bool confirmWindow(QProcess& process, const QString& title, int ms = 30000)
{
    // A search can fail while other windows come and go (xdotool stops at a
    // window destroyed under it): it is asked again until the time is up.
    QElapsedTimer searching;
    searching.start();
    QString window;
    while (window.isEmpty() && searching.elapsed() < ms) {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--all"),
                      QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(process.processId()),
                      QStringLiteral("--name"), QStringLiteral("^%1$").arg(title)});
        if (!search.waitForFinished(int(qMax<qint64>(1000, ms - searching.elapsed())))) {
            search.kill();
            search.waitForFinished(1000);
            return false;
        }
        window = QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n')).value(0).trimmed();
        if (window.isEmpty())
            QThread::msleep(100);
    }
    if (window.isEmpty())
        return false;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")});
        if (process.waitForFinished(500) || process.state() == QProcess::NotRunning)
            return true;
    }
    return false;
}

// Whether the process holds a whole-file lock (the instance claim), read
// from the kernel's lock table without touching the lock.
bool holdsFileLock(qint64 pid)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 4 && fields.at(1) == "FLOCK" && fields.at(4).toLongLong() == pid)
            return true;
    }
    return false;
}

const char* const kFinished = "Formulary Start finished.";

} // namespace

class TestFormularyRun : public QObject
{
    Q_OBJECT

    apptest::CImagingServer m_server;

private slots:
    void initTestCase()
    {
        // The program beside this test, so both read the same "../setting".
        const QString here = QCoreApplication::applicationDirPath();
        const QString built = ktest::CTestEnvironment::buildDir() + QStringLiteral("/bin/");
        QStringList files = QDir(built).entryList({QStringLiteral("*.so*")}, QDir::Files);
        files << QStringLiteral("formulary");
        for (const QString& file : files) {
            QFile::remove(here + QLatin1Char('/') + file);
            QVERIFY2(QFile::copy(built + file, here + QLatin1Char('/') + file), qPrintable(file));
        }
        QFile logConfig(here + QStringLiteral("/Logsink.ini"));
        QVERIFY(logConfig.open(QIODevice::WriteOnly));
        logConfig.write("[Logsink]\ntarget=console\nlevel=trace\ntimestamp=false\ncomponent=Formulary,Main,CommonModule\n");
        logConfig.close();

        QVERIFY(m_server.start(QStringLiteral("run"), {QStringLiteral("--no-login")}));
        QVERIFY(m_server.configure());
        QVERIFY(kalvora::writeAuthClientConfig(QLatin1String(kalvora::kEditorClientSection),
                                               {m_server.clientId, m_server.clientSecret, QStringLiteral("openid")}));
    }

    void startsOnceAndAgainAfterAKill()
    {
        auto first = std::make_unique<CEditorProcess>();
        QVERIFY2(first->waitFor(QLatin1String(kFinished)), qPrintable(first->output()));

        // The start-up's requests, the token on everything after it.
        // The clinic's keys are read (and a missing one stored) at log-in beside the start-up's own reads.
        QStringList paths = m_server.paths();
        paths.erase(std::remove_if(paths.begin(), paths.end(),
                                   [](const QString& path) {
                                           return path.contains(QLatin1String("/section/ClinicKeys/"))
                                                  || path == QLatin1String("POST /api/v1/settings/settingvalues");
                                       }),
                    paths.end());
        const int token = paths.indexOf(QStringLiteral("POST /oauth/token"));
        QVERIFY(token > 0);
        QVERIFY(paths.indexOf(QStringLiteral("GET /api/v1/info/versions")) < token);
        const QString zezedor = QStringLiteral("GET /api/v1/zezedor/");
        QCOMPARE(paths.mid(token + 1, 5),
                 QStringList({zezedor + "recordsetmodalitiesp2", zezedor + "analysesbyallmodalities",
                              zezedor + "landmarksbyallmodalities", zezedor + "guidelinesbyallmodalities",
                              zezedor + "measurementsbyallmodalities"}));
        QVERIFY(paths.contains(zezedor + "races"));
        const QList<QJsonObject> requests = m_server.requests();
        for (int i = token + 1; i < requests.size(); ++i)
            QVERIFY2(requests.at(i).value(QStringLiteral("bearer")).toBool(),
                     qPrintable(requests.at(i).value(QStringLiteral("path")).toString()));

        // The running editor holds the claim.
        QTRY_VERIFY_WITH_TIMEOUT(holdsFileLock(first->process().processId()), 10000);

        // A second editor builds its window, says the program runs already
        // and ends with 0 once the message is confirmed.
        {
            CEditorProcess second;
            QVERIFY2(second.waitFor(QLatin1String(kFinished)), qPrintable(second.output()));
            QVERIFY2(confirmWindow(second.process(), QStringLiteral("WARNING")), qPrintable(second.output()));
            QCOMPARE(second.process().exitStatus(), QProcess::NormalExit);
            QCOMPARE(second.process().exitCode(), 0);
        }
        QCOMPARE(first->process().state(), QProcess::Running);

        // Killed, the first leaves no claim behind: the next start is the first instance.
        ::kill(static_cast<pid_t>(first->process().processId()), SIGKILL);
        QVERIFY(first->process().waitForFinished(10000));
        first.reset();
        CEditorProcess next;
        QVERIFY2(next.waitFor(QLatin1String(kFinished)), qPrintable(next.output()));
        QTRY_VERIFY_WITH_TIMEOUT(holdsFileLock(next.process().processId()), 10000);
        QCOMPARE(next.process().state(), QProcess::Running);
    }

    void cleanupTestCase() { m_server.stop(); }
};

KALVORA_RELOCATED_TEST_MAIN(TestFormularyRun, QCoreApplication)
#include "test_run.moc"
