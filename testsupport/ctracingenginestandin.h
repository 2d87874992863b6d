#pragma once
// Starts the tracing engine stand-in (standins/tracingengine) for a test: its
// own folder, an ephemeral loopback port, the switches the test needs, and the
// engine's log of the requests it received.

#include "cpythonstandin.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ktest {

class CTracingEngineStandin
{
public:
    CTracingEngineStandin() = default;
    ~CTracingEngineStandin();
    CTracingEngineStandin(const CTracingEngineStandin&) = delete;
    CTracingEngineStandin& operator=(const CTracingEngineStandin&) = delete;

    // Starts the engine with its request log in `dir`; `switches` go to its
    // command line (e.g. "--no-result", "--endless-status"). False when it did not start.
    bool start(const QString& dir, const QStringList& switches = {});
    void stop();
    bool isRunning() const { return m_standin.isRunning(); }
    QString errorText() const { return m_standin.errorText(); }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    QString portText() const { return QString::number(m_port); }

    // One object per call received, oldest first: "method", "raw" (request
    // bytes in hex) and "fields" (the decoded request).
    QVector<QJsonObject> requests() const;
    // The raw request bytes of the calls of one method, oldest first.
    QList<QByteArray> rawRequests(const QString& method) const;

private:
    CPythonStandin m_standin;
    QString m_requestLog;
    int m_port = 0;
};

} // namespace ktest
