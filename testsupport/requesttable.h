#pragma once
// The wire test of a table of REST requests: one data row per case, and one
// send against the recording server that answers the case's reply.

#include "ccreatebase.h"
#include "crecordinghttpserver.h"

#include <QSignalSpy>
#include <QtTest>

namespace ktest {

// One row per case of `cases` (each with a `name`), carrying its index as "index".
template <typename Cases>
void addCaseRows(const Cases& cases)
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases.at(i).name) << i;
}

// Sends `request` once while `server` answers 200 with the JSON `reply`, and
// checks that it finished after exactly one request of its own (server.last()).
// A create that lists what the server holds before its first send (see
// kpquellarclient::CCreateBase) sends that list first, answered the same.
// The arguments of its finished signal; the caller returns when
// QTest::currentTestFailed().
template <typename Request>
QVariantList sendOnce(CRecordingHttpServer& server, Request* request, const QByteArray& reply)
{
    QVariantList arguments;
    [&] {
        server.clear();
        server.enqueueBytes(200, reply, "application/json");
        const bool create = qobject_cast<kpquellarclient::CCreateBase*>(request) != nullptr;
        if (create)
            server.enqueueBytes(200, reply, "application/json");
        QSignalSpy finished(request, &Request::signalFinished);
        QCOMPARE(request->send(), 0);
        QVERIFY(finished.wait(5000));
        if (create && server.requestCount() == 2)
            QVERIFY(server.requests().at(0).method != server.last().method
                    || server.requests().at(0).target != server.last().target);
        else
            QCOMPARE(server.requestCount(), 1);
        arguments = finished.at(0);
    }();
    return arguments;
}

} // namespace ktest
