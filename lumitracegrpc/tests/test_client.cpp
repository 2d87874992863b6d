// The tracing client against the stand-in engine on loopback: return codes,
// the exact request bytes, the status stream's signals, deadlines and cancel.

#include "clumitracegrpc.h"
#include "ctestenvironment.h"
#include "ctracingenginestandin.h"
#include "logcapture.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QtConcurrent>
#include <QtTest>

#include <memory>

namespace {

QByteArray varint(quint64 value)
{
    QByteArray out;
    do {
        char byte = char(value & 0x7f);
        value >>= 7;
        if (value)
            byte = char(byte | 0x80);
        out.append(byte);
    } while (value);
    return out;
}

QByteArray lengthDelimited(int field, const QByteArray& content)
{
    return varint(quint64(field << 3 | 2)) + varint(quint64(content.size())) + content;
}

// A port nobody listens on.
int deadPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QString stringOf(const QByteArray& hex)
{
    return QString::fromLatin1(hex.toHex(' '));
}

} // namespace

class TestClient : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_engineDir = m_dir.path() + QStringLiteral("/engine-") + QString::fromLatin1(QTest::currentTestFunction());
    }

    void withoutChannel()
    {
        CLogCapture log({QStringLiteral("aienginegrpc")});
        CLumitraceGRPC client;
        QVERIFY(!client.isCreatedChannel());
        int major = 7, minor = 8;
        QCOMPARE(client.getVersionDoviDadaTracing(major, minor), -1);
        QCOMPARE(major, 7);
        QCOMPARE(minor, 8);
        QCOMPARE(client.runDoviDadaTracing(QStringLiteral("/a.bmp"), {QStringLiteral("S")}, QStringLiteral("/r")), -1);
        QSignalSpy complete(&client, &CLumitraceGRPC::signalCompleteTracing);
        QCOMPARE(client.getStatus(), -1);
        QCOMPARE(client.abort(), -1);
        QCOMPARE(complete.count(), 0);
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('\n')));
    }

    void noEngineListening()
    {
        CLogCapture log({QStringLiteral("aienginegrpc")});
        const QString port = QString::number(deadPort());
        CLumitraceGRPC client;
        client.createChannel(QStringLiteral("127.0.0.1"), port);
        QVERIFY(client.isCreatedChannel());
        QVERIFY(log.contains(QStringLiteral("Create Channel. ip : 127.0.0.1, port : %1").arg(port)));
        int major = 7, minor = 8;
        QCOMPARE(client.getVersionDoviDadaTracing(major, minor), 14);
        QCOMPARE(major, -1);
        QCOMPARE(minor, -1);
        QVERIFY2(log.contains(QStringLiteral(" : err_code(14)")), qPrintable(log.lines().join('\n')));

        // The stream fails at once: no progress, one completion.
        QSignalSpy progress(&client, &CLumitraceGRPC::signalProgress);
        QSignalSpy complete(&client, &CLumitraceGRPC::signalCompleteTracing);
        QCOMPARE(client.getStatus(), 14);
        QCOMPARE(progress.count(), 0);
        QCOMPARE(complete.count(), 1);
    }

    void secondChannelTakesLaterCalls()
    {
        ktest::CTracingEngineStandin engine;
        QVERIFY2(engine.start(m_engineDir, {QStringLiteral("--version"), QStringLiteral("3.7")}), qPrintable(engine.errorText()));
        CLumitraceGRPC client;
        client.createChannel(QStringLiteral("127.0.0.1"), QString::number(deadPort()));
        int major = 0, minor = 0;
        QCOMPARE(client.getVersionDoviDadaTracing(major, minor), 14);
        client.createChannel(engine.host(), engine.portText());
        QCOMPARE(client.getVersionDoviDadaTracing(major, minor), 0);
        QCOMPARE(major, 3);
        QCOMPARE(minor, 7);
        const QList<QByteArray> sent = engine.rawRequests(QStringLiteral("GetVersion"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(stringOf(sent.first()), QStringLiteral("08 01"));
    }

    void runWire_data()
    {
        QTest::addColumn<QString>("imagePath");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("resultPath");
        QTest::newRow("names in order") << "/data/K0001/20240201_0001.bmp"
                                        << QStringList {"S", "N", "Pog'", "A"} << "/data/GRPC";
        QTest::newRow("non-ASCII path and name") << QString::fromUtf8("/data/Bildér/Ærø ceph 一.bmp")
                                                 << QStringList {QString::fromUtf8("Pógonion"), "S"}
                                                 << QString::fromUtf8("/data/Résultat");
        QTest::newRow("no names") << "/data/a.png" << QStringList {} << "/data/GRPC";
        QTest::newRow("empty paths") << "" << QStringList {"S"} << "";
    }
    void runWire()
    {
        QFETCH(QString, imagePath);
        QFETCH(QStringList, names);
        QFETCH(QString, resultPath);
        ktest::CTracingEngineStandin engine;
        QVERIFY2(engine.start(m_engineDir + QLatin1String(QTest::currentDataTag())), qPrintable(engine.errorText()));
        CLogCapture log({QStringLiteral("aienginegrpc")});
        CLumitraceGRPC client;
        client.createChannel(engine.host(), engine.portText());
        QCOMPARE(client.runDoviDadaTracing(imagePath, names, resultPath), 0);
        QVERIFY(log.contains(QStringLiteral("Image Path: %1").arg(imagePath)));
        QVERIFY(log.contains(QStringLiteral("Result Path: %1").arg(resultPath)));

        QByteArray args;
        if (!imagePath.isEmpty())
            args += lengthDelimited(1, imagePath.toUtf8());
        for (const QString& name : names)
            args += lengthDelimited(2, name.toUtf8());
        if (!resultPath.isEmpty())
            args += lengthDelimited(3, resultPath.toUtf8());
        const QByteArray expected = QByteArray::fromHex("0801") + lengthDelimited(2, args);
        const QList<QByteArray> sent = engine.rawRequests(QStringLiteral("Run"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(stringOf(sent.first()), stringOf(expected));

        const QJsonObject fields = engine.requests().last().value(QStringLiteral("fields")).toObject();
        const QJsonObject ceph = fields.value(QStringLiteral("cephtracearg")).toObject();
        QCOMPARE(ceph.value(QStringLiteral("imagepath")).toString(), imagePath);
        QCOMPARE(ceph.value(QStringLiteral("resultpath")).toString(), resultPath);
        QStringList received;
        for (const QJsonValue& name : ceph.value(QStringLiteral("cephnames")).toArray())
            received << name.toString();
        QCOMPARE(received, names);
        QVERIFY(!fields.contains(QStringLiteral("photolandmarkdetectionarg")));
    }

    void abortCarriesKeptId()
    {
        ktest::CTracingEngineStandin engine;
        QVERIFY2(engine.start(m_engineDir), qPrintable(engine.errorText()));
        CLumitraceGRPC client;
        client.createChannel(engine.host(), engine.portText());
        QCOMPARE(client.abort(), 0);
        QCOMPARE(client.runDoviDadaTracing(QStringLiteral("/a.bmp"), {}, QStringLiteral("/r")), 0);
        QCOMPARE(client.abort(), 0);
        const QList<QByteArray> sent = engine.rawRequests(QStringLiteral("Abort"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(stringOf(sent.at(0)), QStringLiteral("08 ff ff ff ff ff ff ff ff ff 01"));
        QCOMPARE(stringOf(sent.at(1)), QStringLiteral("08 01"));
    }

    void failedRunResetsId()
    {
        ktest::CTracingEngineStandin engine;
        QVERIFY2(engine.start(m_engineDir, {QStringLiteral("--fail-run"), QStringLiteral("INTERNAL")}),
                 qPrintable(engine.errorText()));
        CLogCapture log({QStringLiteral("aienginegrpc")});
        CLumitraceGRPC client;
        client.createChannel(engine.host(), engine.portText());
        QCOMPARE(client.runDoviDadaTracing(QStringLiteral("/a.bmp"), {QStringLiteral("S")}, QStringLiteral("/r")), 13);
        QVERIFY(log.contains(QStringLiteral("the engine refused the run : err_code(13)")));
        QCOMPARE(client.abort(), 0);
        QCOMPARE(stringOf(engine.rawRequests(QStringLiteral("Abort")).value(0)),
                 QStringLiteral("08 ff ff ff ff ff ff ff ff ff 01"));
    }

    // getStatus on a pool thread as the analysis tab runs it: every answer's
    // value in order, then one completion, all delivered on the owner's thread.
    void statusOnPoolThread_data()
    {
        QTest::addColumn<QString>("progress");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("default") << QString() << QList<int> {10, 50, 100};
        QTest::newRow("values unchanged") << "-5,0,250,7" << QList<int> {-5, 0, 250, 7};
    }
    void statusOnPoolThread()
    {
        QFETCH(QString, progress);
        QFETCH(QList<int>, expected);
        QStringList switches;
        if (!progress.isEmpty())
            switches << QStringLiteral("--progress=%1").arg(progress);
        ktest::CTracingEngineStandin engine;
        QVERIFY2(engine.start(m_engineDir + QLatin1String(QTest::currentDataTag()), switches),
                 qPrintable(engine.errorText()));
        const QString image = m_dir.path() + QStringLiteral("/ceph.bmp");
        QImage picture(480, 480, QImage::Format_Grayscale8);
        picture.fill(80);
        QVERIFY(picture.save(image));
        const QString resultDir = m_dir.path() + QStringLiteral("/GRPC-") + QLatin1String(QTest::currentDataTag());

        CLumitraceGRPC client;
        client.createChannel(engine.host(), engine.portText());
        QList<int> received;
        int completions = 0;
        bool offThread = false;
        connect(&client, &CLumitraceGRPC::signalProgress, this, [&](int value) {
            offThread |= QThread::currentThread() != thread();
            received << value;
        });
        connect(&client, &CLumitraceGRPC::signalCompleteTracing, this, [&] {
            offThread |= QThread::currentThread() != thread();
            ++completions;
        });
        QCOMPARE(client.runDoviDadaTracing(image, {QStringLiteral("S"), QStringLiteral("Unknown"),
                                                   QStringLiteral("Mandible")}, resultDir), 0);
        QFuture<int> status = QtConcurrent::run([&client] { return client.getStatus(); });
        QTRY_COMPARE_WITH_TIMEOUT(completions, 1, 20000);
        QCOMPARE(status.result(), 0);
        QTest::qWait(50);
        QCOMPARE(completions, 1);
        QCOMPARE(received, expected);
        QVERIFY(!offThread);

        QFile file(resultDir + QStringLiteral("/ceph.bmp.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject result = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(result.keys(), (QStringList {"Mandible", "S"}));
        QCOMPARE(result.value(QStringLiteral("S")).toArray(), (QJsonArray {170.0, 195.0}));
        QVERIFY(result.value(QStringLiteral("Mandible")).toArray().size() > 2);
        QVERIFY(result.value(QStringLiteral("Mandible")).toArray().first().isArray());
    }

    void statusWithoutRunEndsAtOnce()
    {
        ktest::CTracingEngineStandin engine;
        QVERIFY2(engine.start(m_engineDir), qPrintable(engine.errorText()));
        CLumitraceGRPC client;
        client.createChannel(engine.host(), engine.portText());
        QSignalSpy progress(&client, &CLumitraceGRPC::signalProgress);
        QSignalSpy complete(&client, &CLumitraceGRPC::signalCompleteTracing);
        QCOMPARE(client.getStatus(), 0);
        QCOMPARE(progress.count(), 0);
        QCOMPARE(complete.count(), 1);
        QCOMPARE(stringOf(engine.rawRequests(QStringLiteral("GetStatus")).value(0, "x")), QString());
    }

    void hangingEngineMeetsDeadline()
    {
        qputenv("KALVORA_WAIT_TRACINGCALL", "400");
        ktest::CTracingEngineStandin engine;
        QVERIFY2(engine.start(m_engineDir, {QStringLiteral("--hang-version")}), qPrintable(engine.errorText()));
        CLogCapture log({QStringLiteral("aienginegrpc")});
        CLumitraceGRPC client;
        client.createChannel(engine.host(), engine.portText());
        int major = 0, minor = 0;
        const int code = client.getVersionDoviDadaTracing(major, minor);
        qputenv("KALVORA_WAIT_TRACINGCALL", "20000");
        QCOMPARE(code, 4);
        QCOMPARE(major, -1);
        QVERIFY(log.contains(QStringLiteral(" : err_code(4)")));
    }

    void cancelEndsRunningStream()
    {
        ktest::CTracingEngineStandin engine;
        QVERIFY2(engine.start(m_engineDir, {QStringLiteral("--endless-status")}), qPrintable(engine.errorText()));
        CLumitraceGRPC client;
        client.createChannel(engine.host(), engine.portText());
        QSignalSpy progress(&client, &CLumitraceGRPC::signalProgress);
        QSignalSpy complete(&client, &CLumitraceGRPC::signalCompleteTracing);
        QCOMPARE(client.runDoviDadaTracing(QStringLiteral("/a.bmp"), {QStringLiteral("S")}, m_dir.path()), 0);
        QFuture<int> status = QtConcurrent::run([&client] { return client.getStatus(); });
        QTRY_COMPARE_WITH_TIMEOUT(progress.count(), 3, 20000);
        QVERIFY(!status.isFinished());
        client.cancelStatus();
        QCOMPARE(status.result(), 1);
        QTRY_COMPARE(complete.count(), 1);
        QVERIFY(!QFile::exists(m_dir.path() + QStringLiteral("/a.bmp.json")));

        // A new run is followed again.
        QCOMPARE(client.abort(), 0);
        QCOMPARE(client.runDoviDadaTracing(QStringLiteral("/a.bmp"), {}, m_dir.path()), 0);
        QCOMPARE(client.abort(), 0);
        QCOMPARE(client.getStatus(), 0);
        QTRY_COMPARE(complete.count(), 2);
    }

    void destroyWhileStreamRuns()
    {
        ktest::CTracingEngineStandin engine;
        QVERIFY2(engine.start(m_engineDir, {QStringLiteral("--endless-status")}), qPrintable(engine.errorText()));
        CLogCapture log({QStringLiteral("aienginegrpc")});
        auto client = std::make_unique<CLumitraceGRPC>();
        client->createChannel(engine.host(), engine.portText());
        QSignalSpy progress(client.get(), &CLumitraceGRPC::signalProgress);
        QCOMPARE(client->runDoviDadaTracing(QStringLiteral("/a.bmp"), {}, m_dir.path()), 0);
        CLumitraceGRPC* raw = client.get();
        QFuture<int> status = QtConcurrent::run([raw] { return raw->getStatus(); });
        QTRY_COMPARE_WITH_TIMEOUT(progress.count(), 3, 20000);
        client.reset();
        // The destructor waited for the stream's thread to leave the client.
        QVERIFY(log.contains(QStringLiteral("CANCELLED : err_code(1)")));
        QCOMPARE(status.result(), 1);
    }

private:
    QTemporaryDir m_dir;
    QString m_engineDir;
};

KALVORA_TEST_MAIN(TestClient)
#include "test_client.moc"
