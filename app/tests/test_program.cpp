// The main program as a real program: start-up and shutdown, single instance
// and hand-over, plug-in loading and tab switching, and job routing, with test
// plug-ins in "../plugin" and the imaging server stand-in on loopback.
#include "ctestenvironment.h"
#include "cstringcipherhandle.h"
#include "mainwindow/userauthorizeseam.h"
#include "settings/csettingdata.h"
#include "settings/clocalsettingdata.h"
#include "settingfile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <signal.h>

namespace {

class CProgram
{
public:
    explicit CProgram(const QProcessEnvironment& env, const QStringList& arguments = {})
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(ktest::environment().programFolder() + QStringLiteral("/Kalvora"), arguments);
    }
    ~CProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    QStringList lines()
    {
        m_output += m_process.readAll();
        return QString::fromUtf8(m_output).split(QLatin1Char('\n'));
    }
    // Index of the first line ending with text at or after `from`, -1 when none.
    // A text ending in "*" matches every line that contains what precedes it.
    int find(const QString& text, int from = 0)
    {
        const QStringList all = lines();
        const bool prefix = text.endsWith(QLatin1Char('*'));
        const QString wanted = prefix ? text.chopped(1) : text;
        for (int i = from; i < all.size(); ++i) {
            const QString line = all.at(i).trimmed();
            if (prefix ? line.contains(wanted) : line.endsWith(wanted))
                return i;
        }
        return -1;
    }
    // The start-up's last line, with the product version.
    bool waitForStartFinished()
    {
        if (!waitFor(QStringLiteral("Kalvora Start finished: Ver. *"), 30000))
            return false;
        const QString line = lines().value(find(QStringLiteral("Kalvora Start finished: Ver. *")));
        return QRegularExpression(QStringLiteral("Kalvora Start finished: Ver\\. \\d+\\.\\d+\\.\\d+$")).match(line).hasMatch();
    }
    bool waitFor(const QString& text, int ms = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (find(text) < 0) {
            if (timer.elapsed() > ms || (m_process.state() == QProcess::NotRunning && find(text) < 0))
                return false;
            m_process.waitForReadyRead(100);
        }
        return true;
    }
    bool finish(int ms = 20000) { return m_process.waitForFinished(ms) || m_process.state() == QProcess::NotRunning; }
    QProcess& process() { return m_process; }
    QString dump() { return lines().join(QLatin1Char('\n')); }

private:
    QProcess m_process;
    QByteArray m_output;
};

void control(const QString& plugin, const QStringList& lines)
{
    const QString folder = ktest::environment().runtimeFolder(QStringLiteral("control"));
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + plugin + QStringLiteral(".jobs.tmp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + "\n");
    file.close();
    QVERIFY(file.rename(folder + QLatin1Char('/') + plugin + QStringLiteral(".jobs")));
}

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void startupAndShutdown();
    void secondInstanceHandsOver();
    void jobRouting();
    void tracingGuard();

private:
    void writeSettings(const QString& tabOrder);
    QProcessEnvironment environment() const;

    QProcess m_server;
    QString m_serverData;
};

void TestProgram::initTestCase()
{
#ifndef KALVORA_HAS_USER_AUTHORIZE
    QSKIP("This build has no log-in flow: the program cannot finish its start-up.");
#endif
    ktest::CTestEnvironment& env = ktest::environment();
    const QString build = ktest::CTestEnvironment::buildDir();
    // The program with the libraries beside it.
    QVERIFY(!env.installFile(build + QStringLiteral("/bin/Kalvora")).isEmpty());
    for (const QString& lib : QDir(build + QStringLiteral("/bin")).entryList({QStringLiteral("*.so*")}, QDir::Files))
        QVERIFY(!env.installFile(build + QStringLiteral("/bin/") + lib).isEmpty());
    const QString plugins = qEnvironmentVariable("KALVORA_APP_TEST_PLUGINS");
    for (const char* name : {"Patient", "Viewer", "Analysis", "VTOSTO"})
        QVERIFY(!env.installFile(plugins + QStringLiteral("/lib%1Plugin.so").arg(QLatin1String(name)), QStringLiteral("plugin")).isEmpty());
    // A file that is no plug-in, and a plug-in no tab order entry names.
    QFile broken(env.runtimeFolder(QStringLiteral("plugin")) + QStringLiteral("/libConsultPlugin.so"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a plug-in");
    broken.close();
    QVERIFY(QFile::copy(plugins + QStringLiteral("/libPatientPlugin.so"),
                        env.runtimeFolder(QStringLiteral("plugin")) + QStringLiteral("/libStrayPlugin.so")));

    QFile logConfig(env.programFolder() + QStringLiteral("/Logsink.ini"));
    QVERIFY(logConfig.open(QIODevice::WriteOnly));
    logConfig.write("[Logsink]\ntarget=console\nlevel=trace\ntimestamp=false\ncomponent=Main,TestPlugin\n");
    logConfig.close();

    // The imaging server stand-in, log-in switched off.
    m_serverData = env.root() + QStringLiteral("/server");
    const QString portFile = env.root() + QStringLiteral("/server.port");
    m_server.setWorkingDirectory(ktest::CTestEnvironment::sourceDir() + QStringLiteral("/standins"));
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(QStringLiteral("python3"),
                   {QStringLiteral("-m"), QStringLiteral("imagingserver"), QStringLiteral("--data"), m_serverData,
                    QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"), portFile,
                    QStringLiteral("--no-login"), QStringLiteral("--client-id"), QStringLiteral("kalvora"),
                    QStringLiteral("--client-secret"), QStringLiteral("test-client-secret")});
    QVERIFY(m_server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(portFile), 30000);
    const auto readPort = [&portFile] {
        QFile port(portFile);
        if (!port.open(QIODevice::ReadOnly))
            return 0;
        return QJsonDocument::fromJson(port.readAll()).object().value(QStringLiteral("port")).toInt();
    };
    QTRY_VERIFY(readPort() > 0);
    const int serverPort = readPort();

    const QString configFolder = env.xdgDataDir() + QStringLiteral("/velmora/common/config");
    QDir().mkpath(configFolder);
    QFile serverConfig(configFolder + QStringLiteral("/KpServerConfig.ini"));
    QVERIFY(serverConfig.open(QIODevice::WriteOnly));
    serverConfig.write(QStringLiteral("[quellar]\nip_address=127.0.0.1\nsearch_port_number=%1\nserver_port_number=%1\n"
                                      "search_timeout=1000\nprotocol=http\n")
                           .arg(serverPort)
                           .toUtf8());
    serverConfig.close();
    QFile client(env.runtimeFolder(QStringLiteral("setting")) + QStringLiteral("/KalvoraAuthClient.ini"));
    QVERIFY(client.open(QIODevice::WriteOnly));
    QString id, secret;
    QCOMPARE(kalvora::encipherStoredValue(QStringLiteral("kalvora"), id), int(kalvora::CStringCipherHandle::eSuccess));
    QCOMPARE(kalvora::encipherStoredValue(QStringLiteral("test-client-secret"), secret),
             int(kalvora::CStringCipherHandle::eSuccess));
    client.write(QStringLiteral("[Quellar]\nClientId=\"%1\"\nClientSecret=\"%2\"\n").arg(id, secret).toUtf8());
    client.close();
}

void TestProgram::cleanupTestCase()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000))
        m_server.kill();
}

void TestProgram::init()
{
    writeSettings(QStringLiteral("Viewer|Patient|Analysis|VTOSTO|Consult"));
}

void TestProgram::writeSettings(const QString& tabOrder)
{
    kalvora::CSettingData settings(nullptr);
    settings.setDefaultSharingSettings();
    settings.setDefaultLocalSettings();
    settings.getLocalSettingData()->setTabOrder(tabOrder);
    const QString folder = ktest::environment().runtimeFolder(QStringLiteral("setting"));
    QVERIFY(kalvora::writeSettingDocument(folder + QStringLiteral("/KalvoraSharingSetting.xml"), &settings, true));
    QVERIFY(kalvora::writeSettingDocument(folder + QStringLiteral("/KalvoraLocalSetting.xml"), &settings, false));
}

QProcessEnvironment TestProgram::environment() const
{
    QProcessEnvironment env = ktest::environment().processEnvironment();
    env.remove(QStringLiteral("KALVORA_TESTPLUGIN_BUSY"));
    return env;
}

void TestProgram::startupAndShutdown()
{
    const QString appData = ktest::environment().xdgDataHome() + QStringLiteral("/Velmora/Kalvora");
    QDir().mkpath(appData + QStringLiteral("/Temp/old"));
    QDir().mkpath(appData + QStringLiteral("/Images"));
    QFile(appData + QStringLiteral("/Temp/old/stale.txt")).open(QIODevice::WriteOnly);
    QFile(appData + QStringLiteral("/Images/kept.dcm")).open(QIODevice::WriteOnly);

    CProgram program(environment());
    QVERIFY2(program.waitForStartFinished(), qPrintable(program.dump()));
    QVERIFY(program.find(QStringLiteral("Kalvora Start.")) >= 0);
    // Tab order of the local settings; the broken file is skipped, the stray never loaded.
    const int viewer = program.find(QStringLiteral("[Viewer] initialize"));
    const int patient = program.find(QStringLiteral("[Patient] initialize"));
    const int analysis = program.find(QStringLiteral("[Analysis] initialize"));
    QVERIFY2(viewer >= 0 && viewer < patient && patient < analysis, qPrintable(program.dump()));
    QVERIFY(program.find(QStringLiteral("    Failed : not valid qplugin.")) > analysis);
    QCOMPARE(program.find(QStringLiteral("[Stray] initialize")), -1);
    QVERIFY(program.find(QStringLiteral("[Patient] activate")) > 0);
    // The scratch folder was emptied, the rest of the application data kept.
    QVERIFY(!QFile::exists(appData + QStringLiteral("/Temp/old/stale.txt")));
    QVERIFY(QDir(appData + QStringLiteral("/Temp")).exists());
    QVERIFY(QFile::exists(appData + QStringLiteral("/Images/kept.dcm")));
    // No patient named: the default patient is asked for.
    QVERIFY2(program.waitFor(QStringLiteral("[Patient] doJob select_default_patient")), qPrintable(program.dump()));

    QFile(appData + QStringLiteral("/Temp/during.txt")).open(QIODevice::WriteOnly);
    control(QStringLiteral("Viewer"), {QStringLiteral("closewindow")});
    QVERIFY(program.finish());
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
    const int unloadAnalysis = program.find(QStringLiteral("[Analysis] unloaded"));
    const int unloadPatient = program.find(QStringLiteral("[Patient] unloaded"));
    const int unloadViewer = program.find(QStringLiteral("[Viewer] unloaded"));
    const int end = program.find(QStringLiteral("Kalvora End."));
    QVERIFY2(program.find(QStringLiteral("[Viewer] uninitialize")) > 0, qPrintable(program.dump()));
    QVERIFY2(unloadAnalysis > 0 && unloadAnalysis < unloadPatient && unloadPatient < unloadViewer && unloadViewer < end,
             qPrintable(program.dump()));
    QVERIFY(!QFile::exists(appData + QStringLiteral("/Temp/during.txt")));
    QVERIFY(QFile::exists(appData + QStringLiteral("/Images/kept.dcm")));
}

void TestProgram::secondInstanceHandsOver()
{
    auto first = std::make_unique<CProgram>(environment());
    QVERIFY2(first->waitForStartFinished(), qPrintable(first->dump()));

    struct SCase
    {
        QString argument;
        QString expected;
    };
    const QList<SCase> cases {
        {QStringLiteral("-55"), QStringLiteral("[Patient] doJob search_patient {\"chart_no\":\"55\"}")},
        {QStringLiteral("velmora.execute.kalvora://open/ChartNo=77/"),
         QStringLiteral("[Patient] doJob search_patient {\"chart_no\":\"77\"}")},
    };
    for (const SCase& c : cases) {
        CProgram second(environment(), {c.argument});
        QVERIFY(second.finish());
        QCOMPARE(second.process().exitCode(), 0);
        QVERIFY(second.find(QStringLiteral("Kalvora Start.")) >= 0);
        QVERIFY2(second.find(QStringLiteral("Kalvora Start failed : duplication check")) >= 0, qPrintable(second.dump()));
        QVERIFY(second.find(QStringLiteral("Kalvora Start finished: Ver. *")) < 0);
        QVERIFY(second.find(QStringLiteral("Kalvora End.")) >= 0);
        QVERIFY2(first->waitFor(c.expected, 5000), qPrintable(first->dump()));
    }

    // A crashed first instance leaves no claim behind.
    ::kill(static_cast<pid_t>(first->process().processId()), SIGKILL);
    QVERIFY(first->finish());
    first.reset();
    CProgram next(environment(), {QStringLiteral("-12")});
    QVERIFY2(next.waitForStartFinished(), qPrintable(next.dump()));
    QVERIFY(next.waitFor(QStringLiteral("[Patient] doJob search_patient {\"chart_no\":\"12\"}")));
    QTest::qWait(1300);
    QCOMPARE(next.find(QStringLiteral("doJob select_default_patient*")), -1);
    control(QStringLiteral("Patient"), {QStringLiteral("closewindow")});
    QVERIFY(next.finish());
}

void TestProgram::jobRouting()
{
    CProgram program(environment());
    QVERIFY2(program.waitForStartFinished(), qPrintable(program.dump()));
    QVERIFY(program.waitFor(QStringLiteral("doJob select_default_patient")));
    const QString p50 = QString(50, QLatin1Char('x'));
    const QString p51 = QString(51, QLatin1Char('y'));
    control(QStringLiteral("Viewer"),
            {QStringLiteral("execute"), QStringLiteral("clear"), QStringLiteral("add|PluginManager|change_tab|Analysis"),
             QStringLiteral("add|Nobody|open|"), QStringLiteral("add|Patient|fail|") + p51,
             QStringLiteral("add|Patient|open|") + p50, QStringLiteral("add|PluginManager|Change_Tab|Viewer"),
             QStringLiteral("add|PluginManager|enable_main_tab_bar|no"),
             QStringLiteral("add|PluginManager|refresh_auth|"), QStringLiteral("addnull"), QStringLiteral("bogus"),
             QStringLiteral("execute"), QStringLiteral("clear"), QStringLiteral("execute"),
             QStringLiteral("closewindow")});
    QVERIFY(program.finish());
    const QStringList expected {
        QStringLiteral("Job added : (Job:PluginManager,change_tab,Analysis)"),
        QStringLiteral("Job added : (Job:Patient,fail,") + p51.left(50) + QStringLiteral("...)"),
        QStringLiteral("adding Job failed : empty"),
        QStringLiteral("Unkown Job Action : (bogus)"),
        QStringLiteral("Job processed : (Job:PluginManager,change_tab,Analysis)"),
        QStringLiteral("Job processing error - component not found (Job:Nobody,open,)"),
        QStringLiteral("[Patient] doJob fail ") + p51,
        QStringLiteral("Job processing error - component failed to do job (Job:Patient,fail,") + p51 + QStringLiteral(")"),
        QStringLiteral("Job processed : (Job:Patient,open,") + p50 + QStringLiteral(")"),
        QStringLiteral("Job processing error - unknown command (Job:PluginManager,Change_Tab,Viewer)"),
        QStringLiteral("Job processed : (Job:PluginManager,enable_main_tab_bar,no)"),
        QStringLiteral("Job processed : (Job:PluginManager,refresh_auth,)"),
    };
    int from = 0;
    for (const QString& line : expected) {
        const int at = program.find(line, from);
        QVERIFY2(at >= 0, qPrintable(line + QStringLiteral("\n") + program.dump()));
        if (!line.startsWith(QLatin1String("Job added")) && !line.startsWith(QLatin1String("adding"))
            && !line.startsWith(QLatin1String("Unkown")))
            from = at;
    }
    QVERIFY(program.find(QStringLiteral("[Analysis] activate")) > 0);
    // The jobs ran once: the last "execute" after "clear" found nothing.
    QCOMPARE(program.lines().filter(QStringLiteral("Job processed : (Job:Patient,open,")).size(), 1);
}

void TestProgram::tracingGuard()
{
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("KALVORA_TESTPLUGIN_BUSY"), QStringLiteral("Analysis"));
    CProgram program(env);
    QVERIFY2(program.waitForStartFinished(), qPrintable(program.dump()));
    control(QStringLiteral("Patient"), {QStringLiteral("clear"), QStringLiteral("add|PluginManager|change_tab|Analysis"),
                                        QStringLiteral("execute"), QStringLiteral("clear")});
    QVERIFY(program.waitFor(QStringLiteral("[Analysis] activate")));
    control(QStringLiteral("Analysis"), {QStringLiteral("clear"), QStringLiteral("add|PluginManager|change_tab|VTOSTO"),
                                         QStringLiteral("execute"), QStringLiteral("clear")});
    QVERIFY2(program.waitFor(QStringLiteral("message box: The tracing operation has not been completed. Please use it "
                                            "after the tracing is finished.")),
             qPrintable(program.dump()));
    QVERIFY(program.find(QStringLiteral("Check Tracing Mode(1), Clicked Simulation Tab")) > 0);
    QCOMPARE(program.find(QStringLiteral("[VTOSTO] activate")), -1);
    QCOMPARE(program.find(QStringLiteral("[Analysis] deactivate")), -1);

    // Leaving for a tab that is no simulation tab is allowed.
    control(QStringLiteral("Analysis"), {QStringLiteral("clear"), QStringLiteral("add|PluginManager|change_tab|Viewer"),
                                         QStringLiteral("execute"), QStringLiteral("clear")});
    QVERIFY2(program.waitFor(QStringLiteral("[Viewer] activate")), qPrintable(program.dump()));
    QVERIFY(program.find(QStringLiteral("[Analysis] deactivate")) > 0);
    control(QStringLiteral("Viewer"), {QStringLiteral("closewindow")});
    QVERIFY(program.finish());
}

KALVORA_TEST_MAIN(TestProgram)
#include "test_program.moc"
