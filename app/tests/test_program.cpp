// The main program as a real program: start-up and shutdown, single instance
// and hand-over, plug-in loading and tab switching, job routing, the start-up
// traffic with and without log-in, log-out and log-in again, and the update
// notification, with test plug-ins in "../plugin" and the imaging server and
// web agent stand-ins on loopback.
#include "ctestenvironment.h"
#include "cstringcipherhandle.h"
#include "settings/csettingdata.h"
#include "settings/clocalsettingdata.h"
#include "settingfile.h"
#include "standins.h"
#include <QSettings>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <signal.h>
#include <sys/stat.h>

namespace {

// Runs one program process and keeps all it has printed, standard output and errors together.
// Searches go over the whole output from the first line unless told otherwise, so a wait also
// succeeds on a line that came before the wait began. A test that expects the same text twice has
// to search from an index or count the matches.
class CProgram
{
public:
    explicit CProgram(const QProcessEnvironment& env, const QStringList& arguments = {})
    {
        m_process.setProcessEnvironment(env);
        // One merged stream keeps both channels in the order they arrived; the tests compare line
        // indexes to prove which event came first.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(ktest::environment().programFolder() + QStringLiteral("/Kalvora"), arguments);
    }
    ~CProgram()
    {
        // A failed QVERIFY returns from the test function at once, and this is then what ends the
        // process. A leftover instance would turn the start of the next test into a hand-over.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Takes in whatever has arrived and splits the whole output anew. The output only grows, so an
    // index found earlier stays valid for later calls. Bytes are kept undecoded, so a character
    // split over two reads still comes out whole. The last entry may be an unfinished line.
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
        // "Kalvora Start finished: Ver. *" loses its star and may then stand anywhere in a line.
        // Without a star the line must end with the text, so whatever the log puts before a
        // message does not matter.
        const bool prefix = text.endsWith(QLatin1Char('*'));
        const QString wanted = prefix ? text.chopped(1) : text;
        for (int i = from; i < all.size(); ++i) {
            // Trimming removes leading blanks as well, so a wanted text that begins with blanks
            // matches only where something else stands before them in the line.
            const QString line = all.at(i).trimmed();
            if (prefix ? line.contains(wanted) : line.endsWith(wanted))
                return i;
        }
        return -1;
    }
    // The start-up's last line, with the product version.
    bool waitForStartFinished()
    {
        // The starred text proves only that the line came; the pattern below then wants exactly
        // three numbers at its end. "Ver. 1.3.8" passes, "Ver. 1.3" does not.
        if (!waitFor(QStringLiteral("Kalvora Start finished: Ver. *"), 30000))
            return false;
        const QString line = lines().value(find(QStringLiteral("Kalvora Start finished: Ver. *")));
        return QRegularExpression(QStringLiteral("Kalvora Start finished: Ver\\. \\d+\\.\\d+\\.\\d+$")).match(line).hasMatch();
    }
    // Polls the collected output until the text appears, the time is up or the process has ended
    // without printing it. A program that dies early therefore fails the wait at once instead of
    // using up the whole time.
    bool waitFor(const QString& text, int ms = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (find(text) < 0) {
            // The second search comes after the state check on purpose: the last output may arrive
            // between the loop's own search and the end of the process.
            if (timer.elapsed() > ms || (m_process.state() == QProcess::NotRunning && find(text) < 0))
                return false;
            // Sleeps at most 100 ms at a time, so the clock and the process state are looked at
            // again even when nothing is printed.
            m_process.waitForReadyRead(100);
        }
        return true;
    }
    // waitForFinished() returns false for a process that has already ended, so the state decides
    // in that case.
    bool finish(int ms = 20000) { return m_process.waitForFinished(ms) || m_process.state() == QProcess::NotRunning; }
    QProcess& process() { return m_process; }
    QString dump() { return lines().join(QLatin1Char('\n')); }

private:
    QProcess m_process;
    QByteArray m_output;
};

// Hands a test plug-in its commands, one per line, as a file named after it. The file is written
// under a temporary name and then renamed, so a reader never meets half a list. QFile::rename()
// does not replace an existing file, so the previous list for the same plug-in must be gone by
// then. A failing QVERIFY here leaves only this function; the calling test runs on but is marked
// as failed.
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

// Qt Test runs the slots in the order they are declared and calls init() before each test. The
// tests share the installed program, its data folders and one server process, so every test has to
// end its program before the next one starts.
class TestProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    // First, while the program has made nothing here yet.
    void writtenFilesAreTheUsersAlone();
    void startupAndShutdown();
    void secondInstanceHandsOver();
    void jobRouting();
    void tracingGuard();
    void startupTrafficWithoutLogin();
    void loginThroughTheAgent();

private:
    // An empty address leaves the default server settings in place, and the port is then ignored.
    void writeSettings(const QString& tabOrder, const QString& address = QString(), int port = 0);
    void writeServerConfig(int port);
    QProcessEnvironment environment() const;

    // Runs from initTestCase() to cleanupTestCase(). The tests that check the traffic start a
    // server of their own, so their request log holds nothing from other tests.
    QProcess m_server;
    QString m_serverData;
    // Stays 0 until the server has reported the port it got; init() writes it into the server
    // configuration before each test.
    int m_serverPort = 0;
};

namespace {

// The stand-in's logged requests as "METHOD path" with whether they carried a bearer token.
struct SLogged
{
    QString line;
    bool bearer = false;
};

// Returns a copy of the log in the order of the requests. Later requests need another call, which
// is why the polling checks call this again each time.
QList<SLogged> logged(const apptest::CImagingServer& server)
{
    QList<SLogged> out;
    for (const QJsonObject& r : server.requests())
        out.append({r.value(QStringLiteral("method")).toString() + QLatin1Char(' ') + r.value(QStringLiteral("path")).toString(),
                    r.value(QStringLiteral("bearer")).toBool()});
    return out;
}

// The prefix includes the method, so "POST /oauth/token" does not match a GET of the same path.
// Passing the index of an earlier hit as `from` proves that one request followed another.
int indexOf(const QList<SLogged>& requests, const QString& prefix, int from = 0)
{
    for (int i = from; i < requests.size(); ++i)
        if (requests.at(i).line.startsWith(prefix))
            return i;
    return -1;
}

int countOf(const QList<SLogged>& requests, const QString& prefix)
{
    int n = 0;
    for (const SLogged& r : requests)
        n += r.line.startsWith(prefix) ? 1 : 0;
    return n;
}

// Every file and folder under the folders the program writes (home, the XDG
// folders, the program folder tree, the temporary folder); the stand-ins'
// own folders are not among them.
QSet<QString> writtenPaths()
{
    const ktest::CTestEnvironment& env = ktest::environment();
    QSet<QString> paths;
    for (const QString& root : {env.home(), env.root() + QStringLiteral("/xdg"), env.programRoot(),
                                env.root() + QStringLiteral("/tmp")}) {
        // Hidden and System bring in dot files, sockets and dangling links, which a plain listing
        // leaves out. Links to folders are not followed, so the walk stays below its root. The
        // root folders themselves are not in the result.
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            paths.insert(it.next());
    }
    return paths;
}

// The paths made since `before` that another user may read, write or enter,
// with their modes: what the program makes is 0600 or 0700.
QStringList openToOthers(const QSet<QString>& before)
{
    QStringList open;
    for (const QString& path : writtenPaths()) {
        struct stat st {};
        // lstat() looks at a link itself, whose mode says nothing about access to its target, so
        // links are skipped. A path that vanished between the listing and this call is skipped
        // too.
        if (before.contains(path) || ::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISLNK(st.st_mode))
            continue;
        // 077 covers all rights of the group and of others. 0644 leaves 044 and is reported as
        // "0644 path"; 0600 and 0700 leave 0. The mask 07777 drops the file type bits from the
        // printed mode.
        if ((st.st_mode & 077) != 0)
            open << QStringLiteral("%1 %2").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')).arg(path);
    }
    // A QSet has no fixed order; sorting keeps the failure message the same from run to run.
    open.sort();
    return open;
}

// Has to stay above kBeforeToken, which is built from it: objects in one source file are
// initialised in the order they are written.
const QString kNoAuth = QStringLiteral("GET /api/v1/settings/settingvaluesp2noauth/section/");

// What every start-up asks before anybody has a token, in this order.
const QStringList kBeforeToken {QStringLiteral("GET /api/v1/auth/ping"), QStringLiteral("GET /api/v1/info/versions"),
                                kNoAuth + "ThirdPartyIntegration/key/isIntegrated",
                                kNoAuth + "ThirdPartyIntegration/key/authEndpoint",
                                kNoAuth + "ThirdPartyIntegration/key/thirdPartyName",
                                kNoAuth + "ThirdPartyIntegration/key/integrationMode",
                                kNoAuth + "ThirdPartyIntegration/key/pmsName", kNoAuth + "LogInSettings/key/isEnabled"};

} // namespace

// Builds the installation all tests share: the program with its libraries, good and bad plug-ins,
// the log set-up, the running server and the client credentials. The settings are left to init(),
// because tests change them.
void TestProgram::initTestCase()
{
    ktest::CTestEnvironment& env = ktest::environment();
    const QString build = ktest::CTestEnvironment::buildDir();
    // The program with the libraries beside it.
    QVERIFY(!env.installFile(build + QStringLiteral("/bin/Kalvora")).isEmpty());
    // The pattern also takes names with a version behind ".so", such as "libx.so.1".
    for (const QString& lib : QDir(build + QStringLiteral("/bin")).entryList({QStringLiteral("*.so*")}, QDir::Files))
        QVERIFY(!env.installFile(build + QStringLiteral("/bin/") + lib).isEmpty());
    // The variable must name the folder that holds the built test plug-ins, each as
    // "lib<name>Plugin.so".
    const QString plugins = qEnvironmentVariable("KALVORA_APP_TEST_PLUGINS");
    for (const char* name : {"Patient", "Viewer", "Analysis", "VTOSTO"})
        QVERIFY(!env.installFile(plugins + QStringLiteral("/lib%1Plugin.so").arg(QLatin1String(name)), QStringLiteral("plugin")).isEmpty());
    // A file that is no plug-in, a plug-in that cannot be loaded, and a
    // plug-in no tab order entry names.
    QVERIFY(!env.installFile(plugins + QStringLiteral("/libUnresolvedPlugin.so"), QStringLiteral("plugin")).isEmpty());
    // The new name matches the "Consult" entry of the tab order, so the program does try to load
    // it. "Practice" comes after it there, and startupAndShutdown() relies on the two failures
    // being logged in that order.
    QVERIFY(QFile::rename(env.runtimeFolder(QStringLiteral("plugin")) + QStringLiteral("/libUnresolvedPlugin.so"),
                          env.runtimeFolder(QStringLiteral("plugin")) + QStringLiteral("/libConsultPlugin.so")));
    QFile broken(env.runtimeFolder(QStringLiteral("plugin")) + QStringLiteral("/libPracticePlugin.so"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a plug-in");
    broken.close();
    // A working plug-in under a name the tab order lacks: if it stays unloaded, the tab order is
    // the reason and not a defect of the file.
    QVERIFY(QFile::copy(plugins + QStringLiteral("/libPatientPlugin.so"),
                        env.runtimeFolder(QStringLiteral("plugin")) + QStringLiteral("/libStrayPlugin.so")));

    QFile logConfig(env.programFolder() + QStringLiteral("/Logsink.ini"));
    QVERIFY(logConfig.open(QIODevice::WriteOnly));
    // The tests learn what the program did from its console output alone, so the log has to go
    // there, with the plug-ins' component included.
    logConfig.write("[Logsink]\ntarget=console\nlevel=trace\ntimestamp=false\ncomponent=Main,TestPlugin,Updater\n");
    logConfig.close();

    // The imaging server stand-in, log-in switched off.
    m_serverData = env.root() + QStringLiteral("/server");
    const QString portFile = env.root() + QStringLiteral("/server.port");
    // "python3 -m" looks for the package in the working directory.
    m_server.setWorkingDirectory(ktest::CTestEnvironment::sourceDir() + QStringLiteral("/standins"));
    // The server's error output goes straight to that of the test run, where it can be read beside
    // a failure.
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(QStringLiteral("python3"),
                   {QStringLiteral("-m"), QStringLiteral("imagingserver"), QStringLiteral("--data"), m_serverData,
                    QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"), portFile,
                    QStringLiteral("--no-login"), QStringLiteral("--client-id"), QStringLiteral("kalvora"),
                    QStringLiteral("--client-secret"), QStringLiteral("test-client-secret")});
    QVERIFY(m_server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(portFile), 30000);
    // The port file can exist before its content is complete. A missing, empty or half-written
    // file gives 0 here, so the check below keeps polling until a real port can be read.
    const auto readPort = [&portFile] {
        QFile port(portFile);
        if (!port.open(QIODevice::ReadOnly))
            return 0;
        return QJsonDocument::fromJson(port.readAll()).object().value(QStringLiteral("port")).toInt();
    };
    QTRY_VERIFY(readPort() > 0);
    m_serverPort = readPort();
    QFile client(env.runtimeFolder(QStringLiteral("setting")) + QStringLiteral("/KalvoraAuthClient.ini"));
    QVERIFY(client.open(QIODevice::WriteOnly));
    QString id, secret;
    // The program's settings hold these values enciphered. In plain form they must equal the
    // client id and secret the server was started with above.
    QCOMPARE(kalvora::encipherStoredValue(QStringLiteral("kalvora"), id), int(kalvora::CStringCipherHandle::eSuccess));
    QCOMPARE(kalvora::encipherStoredValue(QStringLiteral("test-client-secret"), secret),
             int(kalvora::CStringCipherHandle::eSuccess));
    client.write(QStringLiteral("[Quellar]\nClientId=\"%1\"\nClientSecret=\"%2\"\n").arg(id, secret).toUtf8());
    client.close();
}

void TestProgram::cleanupTestCase()
{
    // Nothing to stop when the server never started or has already ended.
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(5000))
        m_server.kill();
}

// Puts the settings and the server configuration back before each test, since some tests replace
// or delete them. The tab order names the three bad cases' neighbours too: "Consult" and
// "Practice" are present but cannot be loaded, and the stray copy is left out.
void TestProgram::init()
{
    writeSettings(QStringLiteral("Viewer|Patient|Analysis|VTOSTO|Consult|Practice"));
    writeServerConfig(m_serverPort);
}

void TestProgram::writeServerConfig(int port)
{
    const QString configFolder = ktest::environment().xdgDataDir() + QStringLiteral("/velmora/common/config");
    QDir().mkpath(configFolder);
    QFile serverConfig(configFolder + QStringLiteral("/KpServerConfig.ini"));
    QVERIFY(serverConfig.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Both "%1" marks are replaced by the one arg() call, so the search port and the server port
    // are the same.
    serverConfig.write(QStringLiteral("[quellar]\nip_address=127.0.0.1\nsearch_port_number=%1\nserver_port_number=%1\n"
                                      "search_timeout=1000\nprotocol=http\n")
                           .arg(port)
                           .toUtf8());
}

// Writes both setting files from one object filled with defaults; the last argument of
// writeSettingDocument() picks the shared part (true) or the local part (false). Only the tab
// order and, when given, the server address differ from the defaults.
void TestProgram::writeSettings(const QString& tabOrder, const QString& address, int port)
{
    kalvora::CSettingData settings(nullptr);
    settings.setDefaultSharingSettings();
    settings.setDefaultLocalSettings();
    settings.getLocalSettingData()->setTabOrder(tabOrder);
    if (!address.isEmpty()) {
        settings.getLocalSettingData()->setServerIPAddress(address);
        settings.getLocalSettingData()->setServerPort(port);
    }
    const QString folder = ktest::environment().runtimeFolder(QStringLiteral("setting"));
    QVERIFY(kalvora::writeSettingDocument(folder + QStringLiteral("/KalvoraSharingSetting.xml"), &settings, true));
    QVERIFY(kalvora::writeSettingDocument(folder + QStringLiteral("/KalvoraLocalSetting.xml"), &settings, false));
}

QProcessEnvironment TestProgram::environment() const
{
    QProcessEnvironment env = ktest::environment().processEnvironment();
    // The switch is off unless a test asks for it, even if it is set where the tests are run;
    // tracingGuard() adds it to its own copy.
    env.remove(QStringLiteral("KALVORA_TESTPLUGIN_BUSY"));
    return env;
}

// A first run writes its application data, scratch, log and registry
// entries: every file and folder it made is this user's alone (0600, 0700),
// whatever the umask it was started with.
void TestProgram::writtenFilesAreTheUsersAlone()
{
    // The test plug-ins' job folder is this test's, not the program's.
    QDir().mkpath(ktest::environment().runtimeFolder(QStringLiteral("control")));
    // The installed files and the settings from init() are already there, so only what the run
    // itself adds is judged.
    const QSet<QString> before = writtenPaths();
    {
        // The block ends the process before the folders are listed again, so files written during
        // shutdown are covered as well.
        CProgram program(environment());
        QVERIFY2(program.waitForStartFinished(), qPrintable(program.dump()));
        QVERIFY2(program.waitFor(QStringLiteral("[Patient] doJob select_default_patient")), qPrintable(program.dump()));
        control(QStringLiteral("Viewer"), {QStringLiteral("closewindow")});
        QVERIFY(program.finish());
    }
    const QSet<QString> made = writtenPaths() - before;
    // Without this an empty run would pass: if nothing was written, there would be no mode to
    // object to.
    QVERIFY2(made.size() >= 3, qPrintable(QStringList(made.cbegin(), made.cend()).join(QLatin1Char('\n'))));
    const QStringList open = openToOthers(before);
    QVERIFY2(open.isEmpty(), qPrintable(open.join(QLatin1Char('\n'))));
}

void TestProgram::startupAndShutdown()
{
    const QString appData = ktest::environment().xdgDataHome() + QStringLiteral("/Velmora/Kalvora");
    QDir().mkpath(appData + QStringLiteral("/Temp/old"));
    QDir().mkpath(appData + QStringLiteral("/Images"));
    // The temporary QFile closes at the end of the statement and leaves an empty file behind.
    QFile(appData + QStringLiteral("/Temp/old/stale.txt")).open(QIODevice::WriteOnly);
    QFile(appData + QStringLiteral("/Images/kept.dcm")).open(QIODevice::WriteOnly);

    CProgram program(environment());
    QVERIFY2(program.waitForStartFinished(), qPrintable(program.dump()));
    QVERIFY(program.find(QStringLiteral("Kalvora Start.")) >= 0);
    // Tab order of the local settings; the broken file is skipped, the stray never loaded.
    const int viewer = program.find(QStringLiteral("[Viewer] initialize"));
    const int patient = program.find(QStringLiteral("[Patient] initialize"));
    const int analysis = program.find(QStringLiteral("[Analysis] initialize"));
    // find() gives -1 for a missing line, and the chain then breaks: with viewer at 0 or above,
    // patient and analysis must be larger still.
    QVERIFY2(viewer >= 0 && viewer < patient && patient < analysis, qPrintable(program.dump()));
    // Each with the loader's own reason, not an unknown error.
    const int unresolved = program.find(QStringLiteral("    Failed : not valid qplugin."));
    QVERIFY(unresolved > analysis);
    // The reason has to stand on the very next line: a failure at index 40 needs its "undefined
    // symbol" at 41. That ties each reason to its own plug-in.
    QVERIFY2(program.find(QStringLiteral("undefined symbol: kalvoraTestPluginMissing*"), unresolved) == unresolved + 1,
             qPrintable(program.lines().mid(unresolved, 3).join(QLatin1Char('\n'))));
    // Searching from one line further on finds the second failure instead of the first one again.
    const int notPlugin = program.find(QStringLiteral("    Failed : not valid qplugin."), unresolved + 1);
    QVERIFY(notPlugin > unresolved);
    QVERIFY(program.find(QStringLiteral("libPracticePlugin.so' is not an ELF object*"), notPlugin) == notPlugin + 1);
    QCOMPARE(program.find(QStringLiteral("[Stray] initialize")), -1);
    QVERIFY(program.find(QStringLiteral("[Patient] activate")) > 0);
    // The scratch folder was emptied, the rest of the application data kept.
    QVERIFY(!QFile::exists(appData + QStringLiteral("/Temp/old/stale.txt")));
    QVERIFY(QDir(appData + QStringLiteral("/Temp")).exists());
    QVERIFY(QFile::exists(appData + QStringLiteral("/Images/kept.dcm")));
    // No patient named: the default patient is asked for.
    QVERIFY2(program.waitFor(QStringLiteral("[Patient] doJob select_default_patient")), qPrintable(program.dump()));

    // Made while the program runs, so the clearing at start-up cannot account for its absence
    // later; only shutdown can.
    QFile(appData + QStringLiteral("/Temp/during.txt")).open(QIODevice::WriteOnly);
    control(QStringLiteral("Viewer"), {QStringLiteral("closewindow")});
    QVERIFY(program.finish());
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 0);
    const int unloadAnalysis = program.find(QStringLiteral("[Analysis] unloaded"));
    const int unloadPatient = program.find(QStringLiteral("[Patient] unloaded"));
    const int unloadViewer = program.find(QStringLiteral("[Viewer] unloaded"));
    const int end = program.find(QStringLiteral("Kalvora End."));
    QVERIFY2(program.find(QStringLiteral("[Viewer] uninitialize")) > 0, qPrintable(program.dump()));
    // Plug-ins are unloaded in the reverse of their loading order, and all before the closing
    // line. Only the first index needs its own check, because a later one that is missing would be
    // -1 and break the chain.
    QVERIFY2(unloadAnalysis > 0 && unloadAnalysis < unloadPatient && unloadPatient < unloadViewer && unloadViewer < end,
             qPrintable(program.dump()));
    QVERIFY(!QFile::exists(appData + QStringLiteral("/Temp/during.txt")));
    QVERIFY(QFile::exists(appData + QStringLiteral("/Images/kept.dcm")));
}

void TestProgram::secondInstanceHandsOver()
{
    // Held by pointer so that the test can destroy it half-way, after the kill, and then start a
    // successor.
    auto first = std::make_unique<CProgram>(environment());
    QVERIFY2(first->waitForStartFinished(), qPrintable(first->dump()));

    struct SCase
    {
        QString argument;
        QString expected;
    };
    // Each case needs a chart number of its own. The wait on the first instance searches all its
    // output, so a repeated number would be satisfied by the earlier case.
    const QList<SCase> cases {
        {QStringLiteral("-55"), QStringLiteral("[Patient] doJob search_patient {\"chart_no\":\"55\"}")},
        {QStringLiteral("velmora.execute.kalvora://open/ChartNo=77/"),
         QStringLiteral("[Patient] doJob search_patient {\"chart_no\":\"77\"}")},
    };
    for (const SCase& c : cases) {
        CProgram second(environment(), {c.argument});
        // Nobody asks the second instance to close: it must end by itself once it has handed over,
        // and with exit code 0, although its log calls the start failed.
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
    // Waits until the killed process is really gone; otherwise the next start could still meet it.
    QVERIFY(first->finish());
    first.reset();
    CProgram next(environment(), {QStringLiteral("-12")});
    QVERIFY2(next.waitForStartFinished(), qPrintable(next.dump()));
    QVERIFY(next.waitFor(QStringLiteral("[Patient] doJob search_patient {\"chart_no\":\"12\"}")));
    // The absence of a line proves nothing until it has had time to appear. The pause gives a late
    // request for the default patient that chance before the check.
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
    // The "Job added" line shortens a parameter of more than 50 characters: 51 times "y" is logged
    // as 50 and "...". The lines about running a job show both parameters in full.
    const QString p50 = QString(50, QLatin1Char('x'));
    const QString p51 = QString(51, QLatin1Char('y'));
    // The jobs are queued first and run by the "execute" after them. Among them are a component
    // that does not exist, a job the plug-in refuses, an empty job and an unknown action.
    // "Change_Tab" shows that command names are case-sensitive: it ends as an unknown command.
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
    // The next commands go through the plug-in of the new tab, so the change has to be complete
    // before they are sent.
    QVERIFY(program.waitFor(QStringLiteral("[Analysis] activate")));
    control(QStringLiteral("Analysis"), {QStringLiteral("clear"), QStringLiteral("add|PluginManager|change_tab|VTOSTO"),
                                         QStringLiteral("execute"), QStringLiteral("clear")});
    QVERIFY2(program.waitFor(QStringLiteral("message box: The tracing operation has not been completed. Please use it "
                                            "after the tracing is finished.")),
             qPrintable(program.dump()));
    QVERIFY(program.find(QStringLiteral("Check Tracing Mode(1), Clicked Simulation Tab")) > 0);
    // The message box has been logged by now, so the refusal has already happened and these two
    // missing lines mean something.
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

void TestProgram::startupTrafficWithoutLogin()
{
    apptest::CImagingServer server;
    server.clientSecret = QStringLiteral("test-client-secret");
    QVERIFY(server.start(QStringLiteral("traffic"), {QStringLiteral("--no-login")}));
    // An older installation: the address only in the local settings.
    const QString configPath = ktest::environment().xdgDataDir() + QStringLiteral("/velmora/common/config/KpServerConfig.ini");
    // init() has just written this file with the shared server's port. Once it is gone, the local
    // settings are the only place left to find an address.
    QVERIFY(QFile::remove(configPath));
    writeSettings(QStringLiteral("Patient"), QStringLiteral("127.0.0.1"), server.port);

    CProgram program(environment());
    QVERIFY2(program.waitForStartFinished(), qPrintable(program.dump()));
    QVERIFY2(program.waitFor(QStringLiteral("Freshet is disabled.")), qPrintable(program.dump()));
    control(QStringLiteral("Patient"), {QStringLiteral("closewindow")});
    QVERIFY(program.finish());

    // The address moved into the server configuration file.
    QSettings ini(configPath, QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("quellar/ip_address")).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(ini.value(QStringLiteral("quellar/search_port_number")).toInt(), server.port);
    QCOMPARE(ini.value(QStringLiteral("quellar/server_port_number")).toInt(), server.port);
    QCOMPARE(ini.value(QStringLiteral("quellar/protocol")).toString(), QStringLiteral("http"));
    kalvora::CSettingData local(nullptr);
    QVERIFY(kalvora::readSettingDocument(ktest::environment().runtimeFolder(QStringLiteral("setting"))
                                             + QStringLiteral("/KalvoraLocalSetting.xml"),
                                         &local));
    // The address was moved, not copied: the local file now gives no address, and 43112 instead of
    // the port written above.
    QCOMPARE(local.getLocalSettingData()->getServerIPAddress(), QString());
    QCOMPARE(local.getLocalSettingData()->getServerPort(), 43112);

    // Nothing carries a token until the client token arrived; everything after does.
    const QList<SLogged> requests = logged(server);
    QStringList head;
    // The bound keeps a short log from being read past its end; the comparison below then reports
    // the difference in length.
    for (int i = 0; i < qMin(requests.size(), kBeforeToken.size() + 1); ++i)
        head << requests.at(i).line;
    QCOMPARE(head, kBeforeToken + QStringList {QStringLiteral("POST /oauth/token")});
    // The loop below would prove nothing about later requests if the token request were the last
    // one.
    QVERIFY(requests.size() > kBeforeToken.size() + 1);
    for (int i = 0; i < requests.size(); ++i) {
        // The periodic ping needs no token; it goes with the shared client's.
        if (i > kBeforeToken.size() && requests.at(i).line.startsWith(QLatin1String("GET /api/v1/auth/ping")))
            continue;
        // With eight requests in kBeforeToken, indexes 0 to 7 and the token request at 8 must
        // carry no token, and those from 9 on must carry one.
        QVERIFY2(requests.at(i).bearer == (i > kBeforeToken.size()), qPrintable(requests.at(i).line));
    }
    QVERIFY(indexOf(requests, QStringLiteral("GET /api/v1/settings/settingvalues/section/Updater")) > kBeforeToken.size());
}

void TestProgram::loginThroughTheAgent()
{
    apptest::CImagingServer server;
    server.clientSecret = QStringLiteral("test-client-secret");
    QVERIFY(server.start(QStringLiteral("agent"),
                         {QStringLiteral("--token-lifetime"), QStringLiteral("65"), QStringLiteral("--setting"),
                          QStringLiteral("Updater/isEnabled=TRUE"), QStringLiteral("--setting"),
                          QStringLiteral("Updater/isAlarmEnabled=true"), QStringLiteral("--release-version"),
                          QStringLiteral("1.3.9")}));
    // The port is chosen before anything listens on it, because the server's configuration and the
    // agent's installation both need the same number.
    const int agentPort = apptest::freePort();
    QVERIFY(server.configure(agentPort));
    apptest::CWebAgentInstall agent;
    QVERIFY(agent.install(server, agentPort));
    writeSettings(QStringLiteral("Patient"));
    QProcessEnvironment env = environment();
    for (const char* name : {"KALVORA_REGISTRY_FILE", "KALVORA_STANDINS_DIR"})
        env.insert(QLatin1String(name), qEnvironmentVariable(name));

    CProgram program(env);
    QVERIFY2(program.waitForStartFinished(), qPrintable(program.dump()));
    // The feed is fetched and read; the newer release is only announced.
    QVERIFY2(program.waitFor(QStringLiteral("A new release is available: 1.3.9 (running 1.3.8)")), qPrintable(program.dump()));

    QList<SLogged> requests = logged(server);
    QStringList head;
    // One entry fewer than in the test without log-in: here the agent's sign-in follows, not the
    // program's own token request.
    for (int i = 0; i < qMin(requests.size(), kBeforeToken.size()); ++i)
        head << requests.at(i).line;
    QCOMPARE(head, kBeforeToken);
    // The agent signs in at the server; the program exchanges the code and reads the account by name.
    const int authorize = indexOf(requests, QStringLiteral("GET /oauth/auth?"));
    // Each search starts at the previous hit, so a token request from before the sign-in is not
    // taken for the code exchange.
    const int exchange = indexOf(requests, QStringLiteral("POST /oauth/token"), authorize);
    const int account = indexOf(requests, QStringLiteral("GET /api/v1/x9ds/useraccountsbynamer2/name/admin"), exchange);
    QVERIFY2(authorize >= kBeforeToken.size() && exchange > authorize && account > exchange,
             qPrintable(program.dump()));
    // From the account request on, every API read must carry the token; the ping is again left
    // out, and requests outside "/api/" are not looked at.
    for (int i = account; i < requests.size(); ++i) {
        if (requests.at(i).line.startsWith(QLatin1String("GET /api/")) && !requests.at(i).line.contains(QLatin1String("/auth/ping")))
            QVERIFY2(requests.at(i).bearer, qPrintable(requests.at(i).line));
    }
    QVERIFY(indexOf(requests, QStringLiteral("GET /updaterapi/release-appcast/xml/S2Fsdm9yYQ%3D%3D/en_US")) > account);
    // Announcing a release must not download it.
    QCOMPARE(countOf(requests, QStringLiteral("GET /updaterapi/release-installer")), 0);

    // With a lifetime of 65 s the token is renewed after 5 s.
    QTRY_COMPARE_WITH_TIMEOUT(countOf(logged(server), QStringLiteral("POST /oauth/token")), 2, 30000);

    // Log-out dims the window; the log-in button logs in again without a new
    // start-up, and the patient that was on screen is read again.
    control(QStringLiteral("Patient"), {QStringLiteral("patient|K0001"), QStringLiteral("logout")});
    QVERIFY2(program.waitFor(QStringLiteral("[Patient] dimmed")), qPrintable(program.dump()));
    QVERIFY(indexOf(logged(server), QStringLiteral("GET /oauth/session/end")) > 0);
    // Counted after log-out, so tokens fetched or renewed earlier do not count for the new log-in.
    // The check at the end asks for more rather than for exactly one, as a timed renewal may add
    // to the number.
    const int tokens = countOf(logged(server), QStringLiteral("POST /oauth/token"));
    control(QStringLiteral("Patient"), {QStringLiteral("login")});
    QVERIFY2(program.waitFor(QStringLiteral("[Patient] reloadData")), qPrintable(program.dump()));
    QVERIFY2(program.waitFor(QStringLiteral("[Patient] doJob search_patient {\"chart_no\":\"K0001\"}")),
             qPrintable(program.dump()));
    QVERIFY(program.waitFor(QStringLiteral("[Patient] undimmed")));
    // A single start-up line shows that the new log-in took place in the same process.
    QCOMPARE(program.lines().filter(QStringLiteral("Kalvora Start finished")).size(), 1);
    QVERIFY(countOf(logged(server), QStringLiteral("POST /oauth/token")) > tokens);
    control(QStringLiteral("Patient"), {QStringLiteral("closewindow")});
    QVERIFY(program.finish());
    agent.stop();
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here as well.
KALVORA_TEST_MAIN(TestProgram)
#include "test_program.moc"
