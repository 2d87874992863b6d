#include "mailstandins.h"

#include "crecordinghttpserver.h"
#include "ctestenvironment.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

bool CStandinProcess::start(const QString& module, const QString& folder, const QStringList& arguments)
{
    QDir().mkpath(folder);
    const QString portFile = folder + QStringLiteral("/port.json");
    // Debian's interpreter: the one that has aiosmtpd.
    if (!m_standin.start(module, QStringList {QStringLiteral("--port-file"), portFile} + arguments, portFile, module,
                         30000))
        return false;
    // A missing or non-numeric port reads as 0, which makes the start count as failed.
    m_port = m_standin.portInfo().value(QStringLiteral("port")).toInt();
    return m_port > 0;
}

void CStandinProcess::stop()
{
    m_standin.stop();
}

// A folder that does not exist yields an empty list. A file that holds no JSON object still adds
// an empty object, so the count follows the files.
QList<QJsonObject> readRecords(const QString& folder)
{
    QList<QJsonObject> out;
    // Sorting by name gives the oldest first, as the names are zero-padded numbers: 0002.json
    // comes before 0010.json.
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        // The port file matches the *.json filter too but is no record.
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
    // The extra arguments come last, so a caller may repeat an option, such as --user, after the
    // default one.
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

// Makes one request and waits for it in a local event loop, so callers can treat it as a plain
// function. A network or HTTP error gives an empty array.
QByteArray exchange(const QUrl& url, const QByteArray& body, bool post)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = post ? network.post(request, body) : network.get(request);
    QEventLoop loop;
    // Ends the wait after ten seconds if the reply has not finished by then.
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
    // Success means a non-empty answer, since exchange() returns nothing on an error.
    return !exchange(QUrl(baseUrl() + QStringLiteral("/_control")), QJsonDocument(switches).toJson(), true).isEmpty();
}

QJsonArray CMailProviderStandin::events() const
{
    // A failed request parses to an empty document and so ends as an empty array, which looks the
    // same as a log without events.
    return QJsonDocument::fromJson(exchange(QUrl(baseUrl() + QStringLiteral("/_control/log")), {}, false))
        .object()
        .value(QStringLiteral("events"))
        .toArray();
}

QList<QJsonObject> CMailProviderStandin::uploads() const
{
    return readRecords(m_folder + QStringLiteral("/uploads"));
}

// Every URL contains the port, so this is called after start().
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
    // The user-information endpoint is given as bare host and port, unlike the full URLs around
    // it.
    info.oauth.userInfoHost = QStringLiteral("127.0.0.1");
    info.oauth.userInfoPort = port();
    info.upload.url = baseUrl() + QLatin1String(Mailcourier::kUploadPath) + QLatin1Char('?')
        + QLatin1String(Mailcourier::kUploadQuery);
    return info;
}
