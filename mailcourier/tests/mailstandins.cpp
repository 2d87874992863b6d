#include "mailstandins.h"

#include "crecordinghttpserver.h"
#include "ctestenvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>

bool CStandinProcess::start(const QString& module, const QString& folder, const QStringList& arguments)
{
    QDir().mkpath(folder);
    const QString portFile = folder + QStringLiteral("/port.json");
    QFile::remove(portFile);
    m_process.setWorkingDirectory(ktest::CTestEnvironment::sourceDir() + QStringLiteral("/standins"));
    QProcessEnvironment env = ktest::environment().processEnvironment();
    env.insert(QStringLiteral("PYTHONDONTWRITEBYTECODE"), QStringLiteral("1"));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    // Debian's interpreter: the one that has aiosmtpd.
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    QStringList {QStringLiteral("-m"), module, QStringLiteral("--port-file"), portFile} + arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("/usr/bin/python3 did not start");
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(portFile)) {
        if (m_process.state() != QProcess::Running || timer.elapsed() > 30000) {
            m_error = QStringLiteral("the %1 stand-in did not start").arg(module);
            stop();
            return false;
        }
        QThread::msleep(20);
    }
    QFile file(portFile);
    file.open(QIODevice::ReadOnly);
    m_port = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("port")).toInt();
    return m_port > 0;
}

void CStandinProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QList<QJsonObject> readRecords(const QString& folder)
{
    QList<QJsonObject> out;
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        if (name == QLatin1String("port.json"))
            continue;
        QFile file(folder + QLatin1Char('/') + name);
        if (file.open(QIODevice::ReadOnly))
            out.append(QJsonDocument::fromJson(file.readAll()).object());
    }
    return out;
}

bool CSmtpStandin::start(const QString& folder, const ktest::CTestPki& pki, const QString& security,
                         const QStringList& extra)
{
    m_folder = folder + QStringLiteral("/records");
    return m_process.start(QStringLiteral("smtp"), folder,
                           QStringList {QStringLiteral("--record"), m_folder, QStringLiteral("--cert"),
                                        pki.serverCertificatePath(), QStringLiteral("--key"), pki.serverKeyPath(),
                                        QStringLiteral("--security"), security, QStringLiteral("--user"), user(),
                                        QStringLiteral("--password"), password()}
                               + extra);
}

QList<QJsonObject> CSmtpStandin::records() const
{
    return readRecords(m_folder);
}

bool CMailProviderStandin::start(const QString& folder, const ktest::CTestPki& pki, const QString& email)
{
    m_folder = folder;
    return m_process.start(QStringLiteral("mailprovider"), folder,
                           {QStringLiteral("--data"), folder, QStringLiteral("--cert"), pki.serverCertificatePath(),
                            QStringLiteral("--key"), pki.serverKeyPath(), QStringLiteral("--client-id"), clientId(),
                            QStringLiteral("--client-secret"), clientSecret(), QStringLiteral("--email"), email});
}

namespace {

QByteArray exchange(const QUrl& url, const QByteArray& body, bool post)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = post ? network.post(request, body) : network.get(request);
    QEventLoop loop;
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray answer = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    delete reply;
    return answer;
}

} // namespace

bool CMailProviderStandin::control(const QJsonObject& switches) const
{
    return !exchange(QUrl(baseUrl() + QStringLiteral("/_control")), QJsonDocument(switches).toJson(), true).isEmpty();
}

QJsonArray CMailProviderStandin::events() const
{
    return QJsonDocument::fromJson(exchange(QUrl(baseUrl() + QStringLiteral("/_control/log")), {}, false))
        .object()
        .value(QStringLiteral("events"))
        .toArray();
}

QList<QJsonObject> CMailProviderStandin::uploads() const
{
    return readRecords(m_folder + QStringLiteral("/uploads"));
}

Mailcourier::SEMailConnectionInfo CMailProviderStandin::connectionInfo(const QString& user) const
{
    Mailcourier::SEMailConnectionInfo info;
    info.authMode = 2;
    info.sendMode = 2;
    info.smtp.user = user;
    info.oauth.clientId = clientId();
    info.oauth.clientSecret = clientSecret();
    // The send scope padded: the library trims what it is given.
    info.oauth.scopes = QStringList {baseUrl() + Mailcourier::scopeSuffix(Mailcourier::eScopeUserInfoEmail),
                                     QStringLiteral(" %1%2 ").arg(baseUrl(), Mailcourier::scopeSuffix(Mailcourier::eScopeSend))};
    info.oauth.authorizationUrl = baseUrl() + QLatin1String(Mailcourier::kAuthorizationPath);
    info.oauth.tokenUrl = baseUrl() + QLatin1String(Mailcourier::kTokenPath);
    info.oauth.userInfoHost = QStringLiteral("127.0.0.1");
    info.oauth.userInfoPort = port();
    info.upload.url = baseUrl() + QLatin1String(Mailcourier::kUploadPath) + QLatin1Char('?')
        + QLatin1String(Mailcourier::kUploadQuery);
    return info;
}
