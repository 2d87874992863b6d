#include "coauth2flow.h"

#include "chttpexchange.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace mailkit {

namespace {

constexpr int kMaxRequestBytes = 16384;

QString randomUrlSafe(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        raw[i] = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString queryValue(const QUrlQuery& query, const char* key)
{
    return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

QByteArray tokenRequest(const SOAuth2Config& config, QList<QPair<QString, QString>> fields, QString* error)
{
    fields.append({QStringLiteral("client_id"), config.clientId});
    if (!config.clientSecret.isEmpty())
        fields.append({QStringLiteral("client_secret"), config.clientSecret});
    const SHttpResult result = CHttpExchange::run(
        "POST", QUrl(config.tokenUrl),
        {{"Content-Type", "application/x-www-form-urlencoded"}, {"Accept", "application/json"}},
        CHttpExchange::formBody(fields), config.requestTimeoutMs);
    if (!result.replied) {
        *error = QStringLiteral("Token request failed: %1").arg(result.errorText);
        return {};
    }
    if (result.status != 200) {
        *error = QStringLiteral("Token request answered %1: %2").arg(result.status).arg(QString::fromUtf8(result.body.left(512)));
        return {};
    }
    if (!QJsonDocument::fromJson(result.body).isObject()) {
        *error = QStringLiteral("The token answer is not a JSON object.");
        return {};
    }
    return result.body;
}

} // namespace

COAuth2Flow::COAuth2Flow(const SOAuth2Config& config, QObject* parent)
    : QObject(parent)
    , m_config(config)
{
}

COAuth2Flow::~COAuth2Flow() = default;

QUrl COAuth2Flow::start()
{
    const QUrl endpoint(m_config.authorizationUrl);
    if (!endpoint.isValid() || endpoint.host().isEmpty() || QUrl(m_config.tokenUrl).host().isEmpty()) {
        m_lastError = QStringLiteral("The authorisation or token endpoint is not configured.");
        return {};
    }
    if (m_config.clientId.isEmpty()) {
        m_lastError = QStringLiteral("No OAuth client id is configured.");
        return {};
    }
    if (m_config.usePkce && m_config.challengeMethod != QLatin1String("S256")
        && m_config.challengeMethod != QLatin1String("plain")) {
        m_lastError = QStringLiteral("Unknown code challenge method: %1").arg(m_config.challengeMethod);
        return {};
    }
    m_server = new QTcpServer(this);
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        m_lastError = QStringLiteral("Cannot listen for the browser's answer: %1").arg(m_server->errorString());
        return {};
    }
    connect(m_server, &QTcpServer::newConnection, this, &COAuth2Flow::onConnection);
    m_redirectUri = QStringLiteral("http://127.0.0.1:%1/").arg(m_server->serverPort());
    m_stateValue = randomUrlSafe(24);

    QList<QPair<QString, QString>> fields {{QStringLiteral("response_type"), QStringLiteral("code")},
                                           {QStringLiteral("client_id"), m_config.clientId},
                                           {QStringLiteral("redirect_uri"), m_redirectUri},
                                           {QStringLiteral("scope"), m_config.scope},
                                           {QStringLiteral("state"), m_stateValue},
                                           {QStringLiteral("access_type"), QStringLiteral("offline")}};
    if (m_config.usePkce) {
        m_verifier = randomUrlSafe(48);
        const QString challenge = m_config.challengeMethod == QLatin1String("S256")
            ? QString::fromLatin1(QCryptographicHash::hash(m_verifier.toLatin1(), QCryptographicHash::Sha256)
                                      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))
            : m_verifier;
        fields.append({QStringLiteral("code_challenge"), challenge});
        fields.append({QStringLiteral("code_challenge_method"), m_config.challengeMethod});
    }
    QByteArray query = endpoint.query(QUrl::FullyEncoded).toLatin1();
    for (const auto& field : fields) {
        if (!query.isEmpty())
            query.append('&');
        query.append(QUrl::toPercentEncoding(field.first)).append('=').append(QUrl::toPercentEncoding(field.second));
    }
    QUrl url(endpoint);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    m_state = eWaiting;
    return url;
}

int COAuth2Flow::waitForAnswer(int timeoutMs)
{
    if (m_state != eWaiting)
        return m_state;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &COAuth2Flow::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    return m_state;
}

void COAuth2Flow::cancel()
{
    if (m_server)
        m_server->close();
    if (m_state == eStarted || m_state == eWaiting)
        m_state = eIdle;
}

void COAuth2Flow::finish(int state)
{
    m_state = state;
    if (m_server)
        m_server->close();
    emit finished();
}

void COAuth2Flow::onConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void COAuth2Flow::onReadyRead(QTcpSocket* socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    if (buffer.size() > kMaxRequestBytes) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    socket->setProperty("buffer", QByteArray());
    if (requestLine.size() < 2 || requestLine.at(0) != "GET") {
        answerBrowser(socket, 405, m_config.failHtml);
        return;
    }
    const QUrl target(QString::fromLatin1(requestLine.at(1)));
    if (target.path() != QLatin1String("/") || m_state != eWaiting || m_answered) {
        answerBrowser(socket, 404, QString());
        return;
    }
    const QUrlQuery query(target);
    const QString code = queryValue(query, "code");
    const QString error = queryValue(query, "error");
    if (code.isEmpty() && error.isEmpty()) {
        // Not the redirect (a favicon, a probe); keep waiting.
        answerBrowser(socket, 404, QString());
        return;
    }
    m_answered = true;
    if (queryValue(query, "state") != m_stateValue) {
        m_failureInfo = QStringLiteral(" The answer's state does not match this sign-in; it was refused.");
        answerBrowser(socket, 400, m_config.failHtml);
        finish(eFailed);
        return;
    }
    if (!error.isEmpty()) {
        const QString description = queryValue(query, "error_description");
        m_failureInfo = QLatin1Char(' ') + error + (description.isEmpty() ? QString() : QLatin1Char(' ') + description);
        answerBrowser(socket, 200, m_config.failHtml);
        finish(eDenied);
        return;
    }
    if (!exchangeCode(code)) {
        answerBrowser(socket, 200, m_config.failHtml);
        finish(eFailed);
        return;
    }
    answerBrowser(socket, 200, m_config.successHtml);
    finish(eGranted);
}

bool COAuth2Flow::exchangeCode(const QString& code)
{
    QList<QPair<QString, QString>> fields {{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                                           {QStringLiteral("code"), code},
                                           {QStringLiteral("redirect_uri"), m_redirectUri}};
    if (m_config.usePkce)
        fields.append({QStringLiteral("code_verifier"), m_verifier});
    QString error;
    m_tokenResponse = tokenRequest(m_config, fields, &error);
    if (m_tokenResponse.isEmpty()) {
        m_failureInfo = QLatin1Char(' ') + error;
        return false;
    }
    return true;
}

void COAuth2Flow::answerBrowser(QTcpSocket* socket, int status, const QString& html)
{
    const QByteArray body = html.toUtf8();
    const QByteArray reason = status == 200 ? "OK" : status == 400 ? "Bad Request" : status == 404 ? "Not Found" : "Method Not Allowed";
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    reply += "Content-Type: text/html; charset=utf-8\r\n";
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    reply += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    reply += body;
    socket->write(reply);
    // The flow may end right after this; the page must be out before then.
    while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(2000)) {
    }
    socket->disconnectFromHost();
}

QByteArray COAuth2Flow::refresh(const SOAuth2Config& config, const QString& refreshToken, QString* error)
{
    if (refreshToken.isEmpty()) {
        *error = QStringLiteral("No refresh token.");
        return {};
    }
    if (QUrl(config.tokenUrl).host().isEmpty()) {
        *error = QStringLiteral("The token endpoint is not configured.");
        return {};
    }
    return tokenRequest(config,
                        {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
                         {QStringLiteral("refresh_token"), refreshToken}},
                        error);
}

} // namespace mailkit
