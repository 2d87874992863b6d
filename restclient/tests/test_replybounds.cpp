// Server replies past their bound are refused, with a log line, and the
// process's memory does not follow them, also while the program is too busy
// to read; a patient list longer than the page it was asked for is cut to the
// page. Against the imaging server stand-in (its generated list replies) and
// a loopback server that streams a reply without end.
#include "capibase.h"
#include "chttpclient.h"
#include "fs/cgetfilesbytypeandpath.h"
#include "cimagingserverstandin.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "logcapture.h"
#include "nimbrel/nimbrelrequests.h"
#include "peakresident.h"
#include "x9ds/cpostpatientsforconditionp2.h"
#include "x9ds/cpostrecentpatientsbase.h"
#include "zezedor/cgetschedulesr3.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// Answers every request with a JSON reply of `size` bytes in chunks, without
// a Content-Length, written a piece at a time as the client takes them.
class CStreamingServer : public QTcpServer
{
public:
    qint64 size = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        auto state = std::make_shared<SStream>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, state] {
            state->request += socket->readAll();
            if (state->started || !state->request.contains("\r\n\r\n"))
                return;
            state->started = true;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
            writeChunk(socket, "{\"errorCode\":0,\"padding\":\"");
            writeMore(socket, state.get());
        });
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, state] { writeMore(socket, state.get()); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    struct SStream
    {
        QByteArray request;
        bool started = false;
        qint64 sent = 0;
    };
    static void writeChunk(QTcpSocket* socket, const QByteArray& data)
    {
        socket->write(QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n");
    }
    void writeMore(QTcpSocket* socket, SStream* state)
    {
        static const QByteArray piece(int(kMiB), 'x');
        while (state->started && state->sent < size && socket->bytesToWrite() < 2 * kMiB) {
            writeChunk(socket, piece);
            state->sent += piece.size();
            written += piece.size();
            if (state->sent >= size)
                socket->write("2\r\n\"}\r\n0\r\n\r\n");
        }
    }

public:
    // Bytes handed to the sockets so far, read from any thread.
    std::atomic<qint64> written {0};
};

// The streaming server on a thread of its own, so that it goes on sending
// while the test's main thread is busy.
class CThreadedStreamingServer
{
public:
    explicit CThreadedStreamingServer(qint64 size)
    {
        m_server.size = size;
        m_server.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(&m_server, [this] { m_server.listen(QHostAddress::LocalHost); },
                                  Qt::BlockingQueuedConnection);
    }
    ~CThreadedStreamingServer()
    {
        QMetaObject::invokeMethod(&m_server, [this] {
            for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>())
                delete socket;
            m_server.close();
        }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    quint16 port() const { return m_server.serverPort(); }
    qint64 written() const { return m_server.written; }

private:
    QThread m_thread;
    CStreamingServer m_server;
};

struct SOutcome
{
    bool finished = false;
    bool success = true;
    int networkError = 0;
};

template <class Request>
SOutcome sendAndWait(Request& request)
{
    SOutcome outcome;
    QSignalSpy finished(&request, &Request::signalFinished);
    if (request.send() != 0)
        return outcome;
    outcome.finished = finished.wait(60000) || finished.count() == 1;
    outcome.success = outcome.finished && finished.first().first().toBool();
    outcome.networkError = request.getNetworkError();
    return outcome;
}

bool loggedRefusal(const CLogCapture& log, const QString& path)
{
    for (const QString& line : log.lines()) {
        if (line.contains(QStringLiteral("Reply of %1 refused").arg(path)))
            return true;
    }
    return false;
}

} // namespace

class TestReplyBounds : public QObject
{
    Q_OBJECT

    // Generated patient lists: fifty rows, and a million (139 MB).
    ktest::CImagingServerStandin m_overlong;
    ktest::CImagingServerStandin m_oversized;
    kprestclient::CHttpClient m_overlongClient;
    kprestclient::CHttpClient m_oversizedClient;
    CStreamingServer m_streaming;
    kprestclient::CHttpClient m_streamingClient;

    static bool startStandin(ktest::CImagingServerStandin& standin, kprestclient::CHttpClient& client,
                             const QString& name, int rows)
    {
        if (!standin.start(ktest::environment().root() + QLatin1Char('/') + name,
                           {QStringLiteral("--search-reply-rows"), QString::number(rows)}))
            return false;
        const QString token = standin.requestClientToken();
        client.setBaseUrl(standin.baseUrl());
        client.setBearerToken(token);
        return !token.isEmpty();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(startStandin(m_overlong, m_overlongClient, QStringLiteral("overlong"), 50),
                 qPrintable(m_overlong.errorText()));
        QVERIFY2(startStandin(m_oversized, m_oversizedClient, QStringLiteral("oversized"), 1000000),
                 qPrintable(m_oversized.errorText()));
        m_streaming.size = 512 * kMiB;
        QVERIFY(m_streaming.listen(QHostAddress::LocalHost));
        m_streamingClient.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_streaming.serverPort()));
        QVERIFY(ktest::resetPeakResident());
        QVERIFY(ktest::peakResident() > 0);
    }

    void cleanupTestCase()
    {
        m_overlong.stop();
        m_oversized.stop();
    }

    void replyPastBoundIsRefused_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("path");
        // A million patients for a page of twenty: its Content-Length passes the bound.
        QTest::newRow("search of a million patients")
            << QStringLiteral("oversized") << QStringLiteral("/api/v1/x9ds/patientsforconditionp2");
        // 512 MB without a Content-Length: only the bytes read tell.
        QTest::newRow("streamed search reply")
            << QStringLiteral("streamed") << QStringLiteral("/api/v1/x9ds/patientsforconditionp2");
        QTest::newRow("streamed tracing reply") << QStringLiteral("streamed tracing") << QStringLiteral("/v1/auth/verify");
    }

    void replyPastBoundIsRefused()
    {
        QFETCH(QString, source);
        QFETCH(QString, path);
        CLogCapture log({QStringLiteral("Main")});
        QVERIFY(ktest::resetPeakResident());
        const qint64 before = ktest::peakResident();
        SOutcome outcome;
        if (source == QLatin1String("streamed tracing")) {
            kpnimbrelwebclient::nimbrel::CAuthVerifyPOST request(&m_streamingClient);
            outcome = sendAndWait(request);
        } else {
            kpquellarclient::x9ds::CPostPatientsForConditionP2 request(
                source == QLatin1String("oversized") ? &m_oversizedClient : &m_streamingClient);
            request.numItems = 20;
            outcome = sendAndWait(request);
            QVERIFY(request.searchedPatientList.isEmpty());
        }
        const qint64 grown = ktest::peakResident() - before;
        QVERIFY(outcome.finished);
        QVERIFY(!outcome.success);
        QCOMPARE(outcome.networkError, int(QNetworkReply::UnknownContentError));
        QVERIFY2(loggedRefusal(log, path), qPrintable(log.lines().join(QLatin1Char('\n'))));
        // The 32 MB JSON bound, the buffer's growth to it and what Qt's network
        // thread read ahead of a busy test: a bound of its own, far below the
        // reply (512 MB streamed; 139 MB, more than 1 GB parsed, of the search).
        QVERIFY2(grown < 192 * kMiB, qPrintable(QStringLiteral("peak grew by %1 MB").arg(grown / kMiB)));
    }

    // The main thread kept from the event loop as the reply's headers arrive
    // (a picture decoded, say), while the server streams 2 GiB as fast as the
    // loopback takes it: what Qt reads ahead of the busy program is bounded
    // by the reply's read buffer, for a GET, a POST, a request of the cloud
    // tracing and a download. The busy spell ends when the server has sent
    // far more than the bound, or after a few seconds when it cannot send.
    void boundHoldsWhileBusy_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("path");
        QTest::newRow("GET of a JSON reply") << QStringLiteral("get") << QStringLiteral("/api/v1/zezedor/schedulesr3/");
        QTest::newRow("POST of a JSON reply") << QStringLiteral("post") << QStringLiteral("/api/v1/x9ds/patientsforconditionp2");
        QTest::newRow("cloud tracing POST") << QStringLiteral("tracing") << QStringLiteral("/v1/auth/verify");
        // A download with a tag's bound; its path holds "%3A", which the log
        // line keeps as it is.
        QTest::newRow("tag download") << QStringLiteral("download")
                                      << QStringLiteral("/api/v1/fs/filesbytypeandpath/type/TAG/path/a%3Ab.tag");
    }
    void boundHoldsWhileBusy()
    {
        QFETCH(QString, request);
        QFETCH(QString, path);
        constexpr qint64 kFarPast = 640 * kMiB;
        CThreadedStreamingServer server(2048 * kMiB);
        kprestclient::CHttpClient client;
        client.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
        QElapsedTimer busyFor;
        connect(&client, &kprestclient::CHttpClient::signalReplyStarted, this, [&](QNetworkReply* reply) {
            connect(reply, &QNetworkReply::metaDataChanged, this, [&] {
                busyFor.start();
                while (server.written() < kFarPast && busyFor.elapsed() < 4000)
                    QThread::msleep(20);
            });
        });
        CLogCapture log({QStringLiteral("Main")});
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QVERIFY(ktest::resetPeakResident());
        const qint64 before = ktest::peakResident();
        SOutcome outcome;
        if (request == QLatin1String("get")) {
            kpquellarclient::zezedor::CGetSchedulesR3 get(&client);
            outcome = sendAndWait(get);
        } else if (request == QLatin1String("post")) {
            kpquellarclient::x9ds::CPostPatientsForConditionP2 post(&client);
            post.numItems = 20;
            outcome = sendAndWait(post);
        } else if (request == QLatin1String("tracing")) {
            kpnimbrelwebclient::nimbrel::CAuthVerifyPOST post(&client);
            outcome = sendAndWait(post);
        } else {
            kpquellarclient::fs::CGetFilesByTypeAndPath download(&client);
            download.type = QStringLiteral("TAG");
            download.path = QStringLiteral("a:b.tag");
            download.setOutputDevice(&sink);
            download.setDownloadBound(kprestclient::CReplyBound::kDocumentBytes);
            outcome = sendAndWait(download);
        }
        const qint64 grown = ktest::peakResident() - before;
        QVERIFY(busyFor.isValid());
        QVERIFY(outcome.finished);
        QVERIFY(!outcome.success);
        QCOMPARE(outcome.networkError, int(QNetworkReply::UnknownContentError));
        // The path as sent, then the bound's own numbers.
        QVERIFY2(!log.lines().filter(QStringLiteral("Reply of ") + path).filter(QStringLiteral(" refused: it brought ")).isEmpty(),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        if (request == QLatin1String("download")) {
            QVERIFY(sink.size() <= kprestclient::CReplyBound::kDocumentBytes);
            QVERIFY2(log.contains(QStringLiteral("more than the %1 bytes allowed").arg(kprestclient::CReplyBound::kDocumentBytes)),
                     qPrintable(log.lines().join(QLatin1Char('\n'))));
        }
        QVERIFY2(server.written() < kFarPast, qPrintable(QStringLiteral("the server sent %1 MB to the busy program")
                                                             .arg(server.written() / kMiB)));
        QVERIFY2(grown < 192 * kMiB, qPrintable(QStringLiteral("peak grew by %1 MB").arg(grown / kMiB)));
    }

    void listIsCutToPage_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("search") << QStringLiteral("search");
        QTest::newRow("recently added") << QStringLiteral("added");
        QTest::newRow("recently viewed") << QStringLiteral("viewed");
    }

    void listIsCutToPage()
    {
        QFETCH(QString, list);
        CLogCapture log({QStringLiteral("Main")});
        QVector<kpquellarclient::x9ds::SSearchedPatientInfo> rows;
        SOutcome outcome;
        if (list == QLatin1String("search")) {
            kpquellarclient::x9ds::CPostPatientsForConditionP2 request(&m_overlongClient);
            request.numItems = 20;
            outcome = sendAndWait(request);
            rows = request.searchedPatientList;
            QCOMPARE(request.n_cnt, 50);
        } else if (list == QLatin1String("added")) {
            kpquellarclient::x9ds::CPostPatientsByRecentlyAdded request(&m_overlongClient);
            request.numItems = 20;
            outcome = sendAndWait(request);
            rows = request.searchedPatientList;
        } else {
            kpquellarclient::x9ds::CPostPatientsByNumListForRecentlyViewed request(&m_overlongClient);
            request.numItems = 20;
            outcome = sendAndWait(request);
            rows = request.searchedPatientList;
        }
        QVERIFY(outcome.success);
        // The first page's rows in reply order.
        QCOMPARE(rows.size(), 20);
        QCOMPARE(rows.first().strChartNo, QStringLiteral("G0000001"));
        QCOMPARE(rows.last().strChartNo, QStringLiteral("G0000020"));
        QVERIFY(log.contains(QStringLiteral("A patient list of 50 entries for a page of 20: the rest is dropped")));
    }

    // A list that is no list of records fails as the server's refusal would,
    // with a log line: the user is told, not shown an empty list. Absent or
    // null reads as an empty list.
    void malformedListIsAFailure_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("ok");
        for (const char* field : {"searchedPatientList", "schedules"}) {
            const QString f = QString::fromLatin1(field);
            QTest::newRow(qPrintable(f + QStringLiteral(" a text"))) << f << QJsonValue(QStringLiteral("x")) << false;
            QTest::newRow(qPrintable(f + QStringLiteral(" a number"))) << f << QJsonValue(7) << false;
            QTest::newRow(qPrintable(f + QStringLiteral(" an object"))) << f << QJsonValue(QJsonObject {{"a", 1}}) << false;
            QTest::newRow(qPrintable(f + QStringLiteral(" lists in it"))) << f << QJsonValue(QJsonArray {QJsonArray {QJsonArray {}}}) << false;
            QTest::newRow(qPrintable(f + QStringLiteral(" texts in it"))) << f << QJsonValue(QJsonArray {"a", "b"}) << false;
            // Past the parser's depth, and a body cut short: no JSON at all.
            QTest::newRow(qPrintable(f + QStringLiteral(" a value nested 5000 deep"))) << f << QJsonValue(QStringLiteral("deep")) << false;
            QTest::newRow(qPrintable(f + QStringLiteral(" a body cut short"))) << f << QJsonValue(QStringLiteral("cut")) << false;
            // The day's appointments must be there: without them the day is unread, not empty.
            const bool mayBeMissing = f != QLatin1String("schedules");
            QTest::newRow(qPrintable(f + QStringLiteral(" null"))) << f << QJsonValue(QJsonValue::Null) << mayBeMissing;
            QTest::newRow(qPrintable(f + QStringLiteral(" absent"))) << f << QJsonValue(QJsonValue::Undefined) << mayBeMissing;
            QTest::newRow(qPrintable(f + QStringLiteral(" empty"))) << f << QJsonValue(QJsonArray {}) << true;
        }
    }
    void malformedListIsAFailure()
    {
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        QFETCH(bool, ok);
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        kprestclient::CHttpClient client;
        client.setBaseUrl(server.baseUrl());
        QJsonObject body {{"errorCode", 0}};
        if (!value.isUndefined())
            body.insert(field, value);
        const QByteArray deep = QByteArray(5000, '[') + QByteArray(5000, ']');
        if (value.isString() && value.toString() == QLatin1String("deep"))
            server.enqueueBytes(200, "{\"errorCode\":0,\"" + field.toLatin1() + "\":[{\"strChartNo\":" + deep + "}]}", "application/json");
        else if (value.isString() && value.toString() == QLatin1String("cut"))
            server.enqueueBytes(200, "{\"errorCode\":0,\"" + field.toLatin1() + "\":[{\"strCha", "application/json");
        else
            server.enqueueJson(200, body);
        CLogCapture log({QStringLiteral("Main")});
        SOutcome outcome;
        int code = 0;
        if (field == QLatin1String("schedules")) {
            kpquellarclient::zezedor::CGetSchedulesR3 request(&client);
            outcome = sendAndWait(request);
            code = request.getErrorCode();
            QVERIFY(request.schedules.isEmpty());
        } else {
            kpquellarclient::x9ds::CPostPatientsForConditionP2 request(&client);
            outcome = sendAndWait(request);
            code = request.getErrorCode();
            QVERIFY(request.searchedPatientList.isEmpty());
        }
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.success, ok);
        QCOMPARE(code, ok ? 0 : -1);
        QCOMPARE(!log.lines().filter(QStringLiteral("no list of records")).isEmpty()
                     || !log.lines().filter(QStringLiteral("holds no readable")).isEmpty()
                     || !log.lines().filter(QStringLiteral("its body is no JSON")).isEmpty(),
                 !ok);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestReplyBounds)
#include "test_replybounds.moc"
