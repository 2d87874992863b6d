/*
 * Prepares folders, credentials and configuration files for two peer programs and lets a test
 * find, inspect and stop them. The imaging server is started directly and reports its port through
 * a file. The agent is only installed here: its files and two environment variables are put in
 * place, and its pid is read later from the ports file it writes. Start the server before calling
 * configure(), which needs its port; install() takes the user and password from the server object.
 */
#pragma once
// Starts the imaging server and web agent stand-ins of standins/ for a test:
// real peers on loopback, with their own data folders in the test's root.

#include "cpythonstandin.h"
#include "ctestenvironment.h"
#include "kpserverconfig.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace apptest {

inline QString standinsDir()
{
    return ktest::CTestEnvironment::sourceDir() + QStringLiteral("/standins");
}

// The mode is narrowed to the owner before any byte is written, as these files can hold passwords.
// A failed open or a short write gives false.
inline bool writePrivateFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.write(bytes) == bytes.size();
}

// Looks every 20 ms and tells only that the file exists, not that its writer has finished. A file
// left from before ends the wait at once.
inline bool waitForFile(const QString& path, int ms = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(path)) {
        if (clock.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A missing or malformed file gives an empty object, so a number read from it with toInt() comes
// out as 0.
inline QJsonObject readJson(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The imaging web server stand-in on an ephemeral port.
class CImagingServer
{
public:
    // Change these before start(), which writes them to the credentials file; a later change does
    // not reach that file.
    QString user = QStringLiteral("admin");
    QString password = QStringLiteral("demo-password");
    QString clientId = QStringLiteral("kalvora");
    QString clientSecret = QStringLiteral("demo-client-secret");
    int port = 0;

    ~CImagingServer() { stop(); }

    // The name selects the data folder: "a" uses <root>/server-a. Servers that run together need
    // different names, and starting again under the same name finds the earlier data folder.
    bool start(const QString& name, const QStringList& extraArgs = QStringList())
    {
        m_dir = ktest::environment().root() + QStringLiteral("/server-") + name;
        QDir().mkpath(m_dir);
        const QString credentials = m_dir + QStringLiteral("/credentials.json");
        const QJsonObject c {{"user", user}, {"password", password}, {"clientId", clientId}, {"clientSecret", clientSecret}};
        if (!writePrivateFile(credentials, QJsonDocument(c).toJson()))
            return false;
        const QString portFile = m_dir + QStringLiteral("/port.json");
        if (!m_standin.start(QStringLiteral("imagingserver"),
                             QStringList {QStringLiteral("--data"), m_dir + QStringLiteral("/data"), QStringLiteral("--port"),
                                          QStringLiteral("0"), QStringLiteral("--port-file"), portFile,
                                          QStringLiteral("--credentials-file"), credentials,
                                          QStringLiteral("--request-log"), requestLogPath()}
                                 + extraArgs,
                             portFile, QStringLiteral("imaging server"), 30000))
            return false;
        port = m_standin.portInfo().value(QStringLiteral("port")).toInt();
        // A missing "port" entry reads as 0 and so counts as a failed start.
        return port > 0;
    }

    // Points the machine-wide server configuration file at this server.
    bool configure(int agentPort = 0) const
    {
        // Needs a started server, since port is 0 until then. Search and web port are both set to
        // it.
        SServerConf conf;
        conf.strIPAddress = QStringLiteral("127.0.0.1");
        conf.nSearchPort = port;
        conf.nPort = port;
        conf.nProtocol = 0;
        if (kalvora::writeWebServerConfig(conf) != 0)
            return false;
        // 0 as agentPort leaves the agent's port setting untouched; the write functions return 0
        // on success.
        return agentPort == 0 || kalvora::writeWebAgentPort(agentPort) == 0;
    }

    QString requestLogPath() const { return m_dir + QStringLiteral("/requests.jsonl"); }
    void clearRequestLog() const { QFile::remove(requestLogPath()); }
    // Each logged request as {"method", "path", "bearer"}.
    QList<QJsonObject> requests() const
    {
        QList<QJsonObject> out;
        QFile file(requestLogPath());
        if (file.open(QIODevice::ReadOnly)) {
            // The log holds one JSON object per line. Text ending in a newline splits into a last
            // empty piece, which is skipped. No log yet means an empty list.
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    out << QJsonDocument::fromJson(line).object();
        }
        return out;
    }
    // Gives each request as method and path, such as "GET /login", in log order.
    QStringList paths() const
    {
        QStringList out;
        for (const QJsonObject& r : requests())
            out << r.value(QStringLiteral("method")).toString() + QLatin1Char(' ') + r.value(QStringLiteral("path")).toString();
        return out;
    }

    void stop() { m_standin.stop(); }

private:
    QString m_dir;
    ktest::CPythonStandin m_standin;
};

// The web agent stand-in, installed where the registry layer says; the log-in
// library starts it as "<folder>/tandrel --auth".
class CWebAgentInstall
{
public:
    ~CWebAgentInstall() { stop(); }

    // Starts nothing. The server object is only read for its user and password, and need not be
    // running.
    bool install(const CImagingServer& server, int agentPort)
    {
        m_folder = ktest::environment().root() + QStringLiteral("/tandrel");
        QDir().mkpath(m_folder);
        const QString launcher = m_folder + QStringLiteral("/tandrel");
        // QFile::copy() refuses to overwrite, so a launcher from an earlier install has to go
        // first.
        QFile::remove(launcher);
        if (!QFile::copy(standinsDir() + QStringLiteral("/webagent/tandrel"), launcher))
            return false;
        QFile::setPermissions(launcher, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString passwordFile = m_folder + QStringLiteral("/password");
        if (!writePrivateFile(passwordFile, server.password.toUtf8()))
            return false;
        m_portFile = m_folder + QStringLiteral("/ports.json");
        // An old ports file would make pid() report a process from an earlier run, and stop()
        // would then signal it.
        QFile::remove(m_portFile);
        // The password is passed as a file path, not as text in the ini. The port file named here
        // is the one that pid() and controlPort() read.
        const QByteArray ini = "[tandrel]\nport = " + QByteArray::number(agentPort) + "\nuser = " + server.user.toUtf8()
                               + "\npassword_file = " + passwordFile.toUtf8() + "\nport_file = " + m_portFile.toUtf8()
                               + "\ncontrol_port = 0\n";
        if (!writePrivateFile(m_folder + QStringLiteral("/tandrel.ini"), ini))
            return false;
        const QString registry = ktest::environment().root() + QStringLiteral("/registry.ini");
        // The folder and process name must match the launcher written above, as the agent is
        // started from them.
        const QByteArray reg = "[HKEY_LOCAL_MACHINE\\Software\\Velmora\\Mossgate\\Tandrel]\nInstalledDirectory=sz:"
                               + m_folder.toUtf8() + "\nProcessName=sz:tandrel\n";
        if (!writePrivateFile(registry, reg))
            return false;
        // Set in this process, so code running here sees them and so do processes started later
        // that inherit its environment.
        qputenv("KALVORA_REGISTRY_FILE", registry.toLocal8Bit());
        qputenv("KALVORA_STANDINS_DIR", standinsDir().toLocal8Bit());
        return true;
    }

    // The agent's pid once it runs (it writes its ports file when listening).
    qint64 pid() const
    {
        // 0 stands for "not running yet".
        return QFile::exists(m_portFile) ? readJson(m_portFile).value(QStringLiteral("pid")).toVariant().toLongLong() : 0;
    }
    int controlPort() const { return readJson(m_portFile).value(QStringLiteral("controlPort")).toInt(); }

    void stop()
    {
        const qint64 id = pid();
        // The check for a positive id matters: kill() with 0 would signal the test's own process
        // group. Removing the ports file afterwards makes a second stop(), as from the destructor,
        // do nothing.
        if (id > 0)
            ::kill(static_cast<pid_t>(id), SIGTERM);
        QFile::remove(m_portFile);
    }

private:
    QString m_folder;
    QString m_portFile;
};

// A free loopback TCP port for the agent.
inline int freePort()
{
    // Port 0 lets the system choose. The probe closes on return, which frees the number for the
    // agent but does not reserve it. If listening fails the result is 0.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace apptest
