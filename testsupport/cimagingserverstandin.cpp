/*
 * Drives an imaging server for tests and talks to it over HTTP. start() writes a credentials file,
 * launches the server through m_standin and learns its ports from a port file; attach() instead
 * points the object at a server that is already running. Either must succeed before the token
 * requests, which use m_baseUrl and the credentials, and a token from them goes into getJson() and
 * patientRecord(). Each request blocks in a local event loop for at most 20 s, so a Qt application
 * object has to exist.
 */
#include "cimagingserverstandin.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace ktest {

CImagingServerStandin::~CImagingServerStandin()
{
    stop();
}

bool CImagingServerStandin::start(const QString& dataDir, const QStringList& extraArguments, bool tls)
{
    const QString portFile = dataDir + QStringLiteral(".port.json");
    const QString credentials = dataDir + QStringLiteral(".credentials.json");
    {
        QFile file(credentials);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_standin.setErrorText(QStringLiteral("cannot write %1").arg(credentials));
            return false;
        }
        // Access is narrowed to the owner while the file is still empty; the secrets are written
        // only afterwards. The end of the block closes the file, so the server finds it complete.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        const QJsonObject creds {{"user", user()}, {"password", password()},
                                 {"clientId", clientId()}, {"clientSecret", clientSecret()}};
        file.write(QJsonDocument(creds).toJson());
    }
    // Port 0 leaves the choice to the server; the port in use is read back from the port info
    // below.
    QStringList arguments {QStringLiteral("--data"), dataDir, QStringLiteral("--port"), QStringLiteral("0"),
                           QStringLiteral("--port-file"), portFile, QStringLiteral("--credentials-file"), credentials};
    if (tls)
        arguments << QStringLiteral("--tls-port") << QStringLiteral("0");
    arguments << extraArguments;
    if (!m_standin.start(QStringLiteral("imagingserver"), arguments, portFile, QStringLiteral("imaging server"), 60000))
        return false;
    const QJsonObject info = m_standin.portInfo();
    m_port = info.value(QStringLiteral("port")).toInt();
    // A key absent from the port info reads as 0, or as an empty string for the certificate.
    m_tlsPort = info.value(QStringLiteral("tlsPort")).toInt();
    m_caCert = info.value(QStringLiteral("caCert")).toString();
    m_baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_port);
    return true;
}

void CImagingServerStandin::stop()
{
    m_standin.stop();
}

bool CImagingServerStandin::attach(const QString& baseUrl, const QString& credentialsFile)
{
    // Expects the JSON keys that start() writes. An empty user or client id makes the result
    // false, while an empty password or client secret is let through.
    QFile file(credentialsFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject creds = QJsonDocument::fromJson(file.readAll()).object();
    m_user = creds.value(QStringLiteral("user")).toString();
    m_password = creds.value(QStringLiteral("password")).toString();
    m_clientId = creds.value(QStringLiteral("clientId")).toString();
    m_clientSecret = creds.value(QStringLiteral("clientSecret")).toString();
    m_baseUrl = baseUrl;
    // port() gives -1 when the URL names no port.
    m_port = QUrl(baseUrl).port();
    return !m_user.isEmpty() && !m_clientId.isEmpty();
}

QString CImagingServerStandin::requestClientToken() const
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(m_baseUrl + QStringLiteral("/oauth/token")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("client_credentials"));
    // QUrlQuery leaves a plus sign as it is, and a form decoder reads that as a space. Encoding
    // first turns a+b into a%2Bb, which the query keeps.
    form.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(QUrl::toPercentEncoding(clientId())));
    form.addQueryItem(QStringLiteral("client_secret"), QString::fromLatin1(QUrl::toPercentEncoding(clientSecret())));
    QNetworkReply* reply = network.post(request, form.query(QUrl::FullyEncoded).toLatin1());
    QEventLoop loop;
    // The reply or the timer ends the loop, whichever comes first. A reply without a token, or
    // none in time, gives an empty string.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return body.value(QStringLiteral("access_token")).toString();
}

QString CImagingServerStandin::requestUserToken() const
{
    return requestUserToken(user(), password());
}

// Follows the OAuth authorization code flow with PKCE in two requests: the login form yields a
// code, and the code with its verifier yields the token.
QString CImagingServerStandin::requestUserToken(const QString& userName, const QString& userPassword) const
{
    QNetworkAccessManager network;
    const auto wait = [](QNetworkReply* reply) {
        QEventLoop loop;
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // deleteLater() only schedules the deletion, so the caller can still read the returned
        // reply, provided it does so before another event loop runs.
        reply->deleteLater();
        return reply;
    };
    const auto form = [](const QList<QPair<QString, QString>>& items) {
        QUrlQuery query;
        for (const auto& item : items)
            query.addQueryItem(item.first, QString::fromLatin1(QUrl::toPercentEncoding(item.second)));
        return query.query(QUrl::FullyEncoded).toLatin1();
    };
    // The hex digest has 128 characters, the longest verifier PKCE permits. The challenge is
    // derived from it, so the verifier sent with the code must be this same string.
    const QString verifier = QString::fromLatin1(QCryptographicHash::hash("standin", QCryptographicHash::Sha512).toHex());
    const QString challenge = QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                                      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    const QString redirect = QStringLiteral("http://127.0.0.1:44201/callback/login");
    QNetworkRequest auth(QUrl(m_baseUrl + QStringLiteral("/oauth/auth")));
    auth.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // The code stands in the Location header of the redirect itself; following the redirect would
    // request the callback address instead.
    auth.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* authorized = wait(network.post(
        auth, form({{"client_id", clientId()}, {"response_type", "code"}, {"scope", "openid"}, {"redirect_uri", redirect},
                    {"code_challenge_method", "S256"}, {"code_challenge", challenge}, {"state", "st"}, {"nonce", "nc"},
                    {"username", userName}, {"password", userPassword}})));
    const QString code = QUrlQuery(QUrl(QString::fromLatin1(authorized->rawHeader("Location")))).queryItemValue(QStringLiteral("code"));
    // A refused login brings no code, so the second request is skipped.
    if (code.isEmpty())
        return QString();
    QNetworkRequest token(QUrl(m_baseUrl + QStringLiteral("/oauth/token")));
    token.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    token.setRawHeader("Authorization", "Basic " + (clientId() + QLatin1Char(':') + clientSecret()).toUtf8().toBase64());
    // OAuth wants the same redirect URI here as in the first request, hence the shared constant.
    QNetworkReply* answer = wait(network.post(token, form({{"grant_type", "authorization_code"}, {"redirect_uri", redirect},
                                                           {"code_verifier", verifier}, {"code", code}})));
    return QJsonDocument::fromJson(answer->readAll()).object().value(QStringLiteral("access_token")).toString();
}

QJsonObject CImagingServerStandin::getJson(const QString& token, const QString& path) const
{
    QNetworkAccessManager network;
    // The path is appended as it stands, so it has to begin with a slash. A body that isn't a JSON
    // object gives an empty object.
    QNetworkRequest request(QUrl(m_baseUrl + path));
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return body;
}

QJsonObject CImagingServerStandin::patientRecord(const QString& token, const QString& chartNo) const
{
    // Encoding keeps the chart number in one path segment: 12/3 becomes 12%2F3. A reply without
    // patientInfo gives an empty object.
    return getJson(token, QStringLiteral("/api/v1/x9ds/patientsbychartnor2/chartno/")
                              + QString::fromLatin1(QUrl::toPercentEncoding(chartNo)))
        .value(QStringLiteral("patientInfo"))
        .toObject();
}

QStringList changedKeys(const QJsonObject& before, const QJsonObject& after)
{
    // The keys of both objects are joined so that removed and added ones are seen too: {a:1, b:2}
    // against {b:3, c:4} gives a, b, c. A missing key reads as undefined, which differs from null,
    // so a key added with null counts as changed. Nested differences show up under their top-level
    // key.
    QStringList keys = before.keys();
    for (const QString& key : after.keys())
        if (!before.contains(key))
            keys << key;
    QStringList changed;
    for (const QString& key : keys)
        if (before.value(key) != after.value(key))
            changed << key;
    changed.sort();
    return changed;
}

} // namespace ktest
