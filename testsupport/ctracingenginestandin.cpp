#include "ctracingenginestandin.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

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
    // An old log in the same folder would otherwise still be read by requests() until the new
    // process writes its own.
    QFile::remove(m_requestLog);
    m_port = 0;
    // The engine (grpcio, protobuf) tells its port on standard output.
    if (!m_standin.launch(QStringLiteral("tracingengine"),
                          QStringList {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--request-log"),
                                       m_requestLog}
                              + switches))
        return false;
    QProcess& process = m_standin.process();
    QElapsedTimer timer;
    timer.start();
    while (m_port == 0) {
        if (process.state() != QProcess::Running || timer.elapsed() > 30000) {
            m_standin.setErrorText(QStringLiteral("the tracing engine stand-in did not start"));
            stop();
            return false;
        }
        if (!process.canReadLine())
            process.waitForReadyRead(100);
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            // Other output lines are skipped. Text after the prefix that is no number gives 0, so
            // the loop goes on until the time runs out.
            if (line.startsWith("TRACINGENGINE_PORT="))
                m_port = line.mid(int(qstrlen("TRACINGENGINE_PORT="))).toInt();
        }
    }
    return true;
}

void CTracingEngineStandin::stop()
{
    m_standin.stop();
}

QVector<QJsonObject> CTracingEngineStandin::requests() const
{
    return readJsonLines(m_requestLog);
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
