#include "cpythonstandin.h"

#include "ctestenvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QVector>

namespace ktest {

CPythonStandin::~CPythonStandin()
{
    stop();
}

bool CPythonStandin::launch(const QString& module, const QStringList& arguments)
{
    // Cleared first, so a failed start does not leave the port of the previous run behind.
    m_portInfo = QJsonObject();
    m_process.setWorkingDirectory(CTestEnvironment::sourceDir() + QStringLiteral("/standins"));
    QProcessEnvironment env = environment().processEnvironment();
    env.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    // The demo clinic's settings start from the program's defaults of this build.
    if (!env.contains(QStringLiteral("KALVORA_DEFAULT_SETTINGS_DIR")))
        env.insert(QStringLiteral("KALVORA_DEFAULT_SETTINGS_DIR"),
                   CTestEnvironment::buildDir() + QStringLiteral("/defaultsettings"));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The stand-in ends with the test process, also when the test crashes: an
    // orphaned server would hold the test's output open and stall CTest.
    m_process.start(QStringLiteral("/usr/bin/setpriv"),
                    QStringList {QStringLiteral("--pdeathsig"), QStringLiteral("TERM"), QStringLiteral("/usr/bin/python3"),
                                 QStringLiteral("-m"), module}
                        + arguments);
    // setpriv replaces itself with Python and keeps the process id, so a signal sent to this
    // process reaches the server itself.
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("/usr/bin/python3 did not start");
        return false;
    }
    return true;
}

bool CPythonStandin::start(const QString& module, const QStringList& arguments, const QString& portFile,
                           const QString& what, int timeoutMs)
{
    // The wait below ends as soon as this file exists; one left from an earlier run would end it
    // at once with an old port.
    QFile::remove(portFile);
    // Set before the launch, as it takes effect only when the process starts. Nobody reads the
    // output here, and a full pipe would block the server.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    if (!launch(module, arguments))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(portFile)) {
        if (m_process.state() != QProcess::Running || timer.elapsed() > timeoutMs) {
            m_error = QStringLiteral("the %1 stand-in did not start").arg(what);
            stop();
            return false;
        }
        QThread::msleep(20);
    }
    QFile file(portFile);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read %1").arg(portFile);
        return false;
    }
    m_portInfo = QJsonDocument::fromJson(file.readAll()).object();
    return true;
}

// May be called at any time and more than once. The server gets 10 seconds to end on SIGTERM
// before it is killed.
void CPythonStandin::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// The prefix is matched against the path as logged, and an empty one matches every request of the
// method.
int countLoggedRequests(const QString& path, const QString& method, const QString& prefix)
{
    int found = 0;
    for (const QJsonObject& request : readJsonLines(path))
        found += request.value(QStringLiteral("method")).toString() == method
                         && request.value(QStringLiteral("path")).toString().startsWith(prefix)
                     ? 1
                     : 0;
    return found;
}

QVector<QJsonObject> readJsonLines(const QString& path)
{
    // A missing file reads as no lines. A line that does not parse still adds an empty object, so
    // the size counts all lines that are not blank.
    QVector<QJsonObject> result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty())
            result.append(QJsonDocument::fromJson(line).object());
    }
    return result;
}

// POSTs that only ask for data. A path not listed here counts as storing in isStoringRequest(), so
// a new reading POST has to be added.
const QStringList& readingPosts()
{
    static const QStringList paths {
        QStringLiteral("/api/v1/settings/securitycodes"),
        QStringLiteral("/api/v1/x9ds/imagesbychartno"),
        QStringLiteral("/api/v1/fs/multifilesinone"),
        QStringLiteral("/api/v1/x9ds/patientsforconditionp2"),
        QStringLiteral("/api/v1/x9ds/patientsbynumlistforrecentlyviewed"),
        QStringLiteral("/api/v1/x9ds/patientsbynumlistforrecentlyscheduled"),
        QStringLiteral("/api/v1/x9ds/patientsbyrecentlyadded"),
        QStringLiteral("/api/v1/consultds/contentsbycategoryid"),
    };
    return paths;
}

bool isStoringRequest(const QJsonObject& entry)
{
    const QString method = entry.value(QStringLiteral("method")).toString();
    // The list is matched exactly, so the query is cut off: "/api/v1/fs/multifilesinone?x=1" still
    // counts as reading.
    const QString path = entry.value(QStringLiteral("path")).toString().section(QLatin1Char('?'), 0, 0);
    // An entry with files counts as storing whatever its method, even a POST from the reading
    // list.
    return method == QLatin1String("PUT") || method == QLatin1String("DELETE") || method == QLatin1String("PATCH")
        || (method == QLatin1String("POST") && !readingPosts().contains(path))
        || !entry.value(QStringLiteral("files")).toArray().isEmpty();
}

QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    // Keys are relative to the folder, so the maps of two folders can be compared directly. Empty
    // folders leave no entry, and a file that cannot be opened is left out.
    QMap<QString, QByteArray> files;
    const QDir root(folder);
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(root.relativeFilePath(file.fileName()), file.readAll());
    }
    return files;
}

} // namespace ktest
