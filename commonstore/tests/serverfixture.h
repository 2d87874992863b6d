#pragma once
// Shared helpers of the patient, recordset and simulation-entry tests: a
// recording loopback server with the client pointed at it, scripted JSON
// replies, the waits shortened for one scope, and signal-state recording.

#include "chttpclient.h"
#include "crecordinghttpserver.h"
#include "data/adata.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QVector>

namespace servertest {

inline ktest::SScriptedReply json(const QByteArray& body, int status = 200)
{
    ktest::SScriptedReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

inline ktest::SScriptedReply silence()
{
    ktest::SScriptedReply reply;
    reply.silent = true;
    return reply;
}

// Sets the caller's wait and the request's own time-out while it lives.
class CShortWaits
{
public:
    CShortWaits(int listMs, int requestMs)
    {
        qputenv("KALVORA_WAIT_LIST", QByteArray::number(listMs));
        qputenv("KALVORA_WAIT_REQUEST", QByteArray::number(requestMs));
    }
    ~CShortWaits()
    {
        qunsetenv("KALVORA_WAIT_LIST");
        qunsetenv("KALVORA_WAIT_REQUEST");
    }
    CShortWaits(const CShortWaits&) = delete;
    CShortWaits& operator=(const CShortWaits&) = delete;
};

// The states one data object announced, in order.
inline QVector<int> states(const QSignalSpy& spy)
{
    QVector<int> result;
    for (const QList<QVariant>& arguments : spy)
        result.append(arguments.at(0).value<kalvora::AData::ESTATE>());
    return result;
}

} // namespace servertest
