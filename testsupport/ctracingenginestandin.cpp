#include "ctracingenginestandin.h"

#include "ctestenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

namespace ktest {

CTracingEngineStandin::~CTracingEngineStandin()
{
    stop();
}

bool CTracingEngineStandin::start(const QString& dir, const QStringList& switches)
{
    stop();
    QDir().mkpath(dir);
    m_requestLog = dir + QStringLiteral("/requests.jsonl");
    QFile::remove(m_requestLog);
    m_port = 0;
    m_process.setWorkingDirectory(CTestEnvironment::sourceDir() + QStringLiteral("/standins"));
    QProcessEnvironment env = environment().processEnvironment();
    env.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's interpreter: the engine needs its grpcio and protobuf packages.
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    QStringList {QStringLiteral("-m"), QStringLiteral("tracingengine"), QStringLiteral("--port"),
                                 QStringLiteral("0"), QStringLiteral("--request-log"), m_requestLog}
                        + switches);
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("/usr/bin/python3 did not start");
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    while (m_port == 0) {
        if (m_process.state() != QProcess::Running || timer.elapsed() > 30000) {
            m_error = QStringLiteral("the tracing engine stand-in did not start");
            stop();
            return false;
        }
        if (!m_process.canReadLine())
            m_process.waitForReadyRead(100);
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("TRACINGENGINE_PORT="))
                m_port = line.mid(int(qstrlen("TRACINGENGINE_PORT="))).toInt();
        }
    }
    return true;
}

void CTracingEngineStandin::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QVector<QJsonObject> CTracingEngineStandin::requests() const
{
    QVector<QJsonObject> out;
    QFile file(m_requestLog);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            out.append(QJsonDocument::fromJson(line).object());
    }
    return out;
}

QList<QByteArray> CTracingEngineStandin::rawRequests(const QString& method) const
{
    QList<QByteArray> out;
    for (const QJsonObject& request : requests()) {
        if (request.value(QStringLiteral("method")).toString() == method)
            out.append(QByteArray::fromHex(request.value(QStringLiteral("raw")).toString().toLatin1()));
    }
    return out;
}

} // namespace ktest
