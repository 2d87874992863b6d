#pragma once
// Helpers of the recordset-image, thumbnail and image-file tests: zip packages
// made with Python's zipfile, files in the images folder, and a recording
// loopback server that answers by method and request target.

#include "chttpclient.h"
#include "hub/ccommonstore.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "data/recordset/crecordsetdata.h"
#include "logcapture.h"

#include "appfolders.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <memory>

namespace rstest {

// Writes a zip whose entries have the given names and contents (names as stored).
inline bool makeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    QJsonArray list;
    for (const auto& entry : entries)
        list.append(QJsonArray{entry.first, QString::fromLatin1(entry.second.toBase64())});
    const QString script = QStringLiteral(
        "import base64, json, sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for name, data in json.loads(sys.stdin.read()):\n"
        "        z.writestr(zipfile.ZipInfo(name, (2024, 1, 2, 3, 4, 6)), base64.b64decode(data))\n");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    python.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

inline QByteArray zipBytes(const QList<QPair<QString, QByteArray>>& entries)
{
    const QString path = ktest::environment().root() + QStringLiteral("/package.tmp.zip");
    QFile::remove(path);
    if (!makeZip(path, entries))
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString imagesPath(const QString& name) { return kalvora::getImagesFolder() + QLatin1Char('/') + name; }

inline bool writeImagesFile(const QString& name, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(imagesPath(name)).absolutePath());
    QFile file(imagesPath(name));
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

inline QByteArray readImagesFile(const QString& name)
{
    QFile file(imagesPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void clearImagesFolder() { QDir(kalvora::getImagesFolder()).removeRecursively(); }

// A small JPEG picture of the given size.
inline QByteArray jpeg(int width, int height, Qt::GlobalColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return data;
}

inline ktest::SScriptedReply reply(int status, const QByteArray& body,
                                   const QByteArray& type = QByteArrayLiteral("application/json"))
{
    ktest::SScriptedReply r;
    r.status = status;
    r.body = body;
    r.contentType = type;
    return r;
}

inline ktest::SScriptedReply ok() { return reply(200, "{\"errorCode\":0}"); }
inline ktest::SScriptedReply notFound() { return reply(404, "{\"errorCode\":404}"); }
inline ktest::SScriptedReply file(const QByteArray& data) { return reply(200, data, "application/octet-stream"); }

// A zip of testdata/uifx's scripts: bombzip.py's arguments (honest entries
// of zeros), or "inflating" (hostilezip.py: a good entry, then one that
// inflates past its size), optionally followed by the two entries' names.
inline QByteArray hostileZip(const QStringList& arguments)
{
    const QString path = ktest::environment().root() + QStringLiteral("/hostile.tmp.zip");
    QFile::remove(path);
    const QString scripts = ktest::CTestEnvironment::testDataDir() + QStringLiteral("/uifx/");
    QProcess python;
    if (arguments.value(0) == QLatin1String("inflating")) {
        const QString good = arguments.size() == 3 ? arguments.at(1) : QStringLiteral("Bt_02_rs20240201_2.jpg");
        const QString inflating = arguments.size() == 3 ? arguments.at(2) : QStringLiteral("Ct_03_rs20240201_2.jpg");
        if (!makeZip(path, {{good, jpeg(6, 6)}, {inflating, QByteArray(4000, 'x')}}))
            return QByteArray();
        python.start(QStringLiteral("python3"), {scripts + QStringLiteral("hostilezip.py"), path, arguments.first()});
    } else {
        python.start(QStringLiteral("python3"), QStringList {scripts + QStringLiteral("bombzip.py"), path} + arguments);
    }
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers "<METHOD> <target>" from a table; everything else gets `fallback`.
class CRoutes
{
public:
    explicit CRoutes(ktest::CRecordingHttpServer* server) : m_server(server)
    {
        server->setResponder([this](const ktest::SRecordedRequest& request) {
            const QString key = QString::fromLatin1(request.method + ' ' + request.target);
            return m_routes.contains(key) ? m_routes.value(key) : m_fallback;
        });
    }
    void set(const QString& method, const QString& target, const ktest::SScriptedReply& answer)
    {
        m_routes.insert(method + QLatin1Char(' ') + target, answer);
    }
    void setFallback(const ktest::SScriptedReply& answer) { m_fallback = answer; }
    void reset()
    {
        m_routes.clear();
        m_fallback = notFound();
        m_server->clear();
    }
    // "METHOD target" of every request so far.
    QStringList calls() const
    {
        QStringList result;
        for (const ktest::SRecordedRequest& request : m_server->requests())
            result << QString::fromLatin1(request.method + ' ' + request.target);
        return result;
    }

private:
    ktest::CRecordingHttpServer* m_server;
    QHash<QString, ktest::SScriptedReply> m_routes;
    ktest::SScriptedReply m_fallback = notFound();
};

inline QString fileTarget(const QString& type, const QString& name)
{
    return QStringLiteral("/api/v1/fs/filesbytypeandpath/type/%1/path/%2").arg(type, name);
}

// The recording server, an HTTP client on it and a fresh recordset data object
// for each test function, installed in the data hub.
class CRecordsetFixture
{
protected:
    ktest::CRecordingHttpServer m_server;
    kprestclient::CHttpClient m_client;
    std::unique_ptr<CRoutes> m_routes;
    std::unique_ptr<kalvora::CRecordsetData> m_data;
    std::unique_ptr<CLogCapture> m_log;

    // initTestCase: an empty component list captures no log.
    bool startFixture(const QStringList& logComponents = {})
    {
        if (!m_server.start())
            return false;
        m_routes.reset(new CRoutes(&m_server));
        m_client.setBaseUrl(m_server.baseUrl());
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        if (!logComponents.isEmpty())
            m_log.reset(new CLogCapture(logComponents));
        return true;
    }
    // cleanupTestCase
    void stopFixture()
    {
        m_log.reset();
        kalvora::CCommonstore::getInstance().setRecordsetData(nullptr);
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
    }
    // init: after the routes were reset and scripted.
    void newRecordsetData()
    {
        m_data.reset(new kalvora::CRecordsetData(&m_client));
        kalvora::CCommonstore::getInstance().setRecordsetData(m_data.get());
        if (m_log)
            m_log->clear();
    }
    // cleanup
    void dropRecordsetData()
    {
        kalvora::CCommonstore::getInstance().setRecordsetData(nullptr);
        m_data.reset();
    }
};

} // namespace rstest
