/*
 * Signs a user in through the local web agent and trades the resulting code for tokens at the
 * provider. Log-in and log-out steps go to the agent as URLs over m_client's socket, and its
 * replies come back as signals; token grants are HTTP posts that share requestToken and report
 * through a callback. authorize comes before requestTokenWithPKCE, because it creates the code
 * verifier that the grant sends and the URL that later silent checks reuse. Tokens from an answer
 * land in m_token, which the refresh grant and the log-out URL read.
 */
#include "kpauthenticationhelper.h"

#include "creplybound.h"
#include "cwaits.h"
#include "logsink.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace auth_helper {

namespace {
const char* const kComponent = "Authentication";
// A token answer is a few kilobytes.
constexpr qint64 kTokenReplyBytes = 1024 * 1024;
// These 66 characters are the ones a PKCE verifier may hold. None of them needs escaping in a URL,
// so the verifier can go into a form body without enc().
const char kVerifierAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";

void log(const QString& text)
{
    Logsink::GetInstance().Log(kComponent, Logsink::Debug, text);
}

// Every value placed in a query or form body is percent-encoded.
QString enc(const QString& value)
{
    // The result is plain ASCII, so the form bodies built from it lose nothing in toLatin1().
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
} // namespace

KpAuthenticationHelper::KpAuthenticationHelper(const QString& address, const QString& port,
                                               const QString& clientId, const QString& clientSecret, bool useHttps)
    : m_address(address), m_port(port), m_protocol(useHttps ? QStringLiteral("https") : QStringLiteral("http")),
      m_clientId(clientId), m_clientSecret(clientSecret)
{
    initializeConnect();
}

// In partner mode the endpoint is the whole base URL and paths are appended to it as it stands:
// one ending in /x gives /x/auth and /x/token, with no /oauth put between.
KpAuthenticationHelper::KpAuthenticationHelper(const QString& partnerEndpoint, const QString& clientId,
                                               const QString& clientSecret)
    : m_partnerEndpoint(partnerEndpoint), m_clientId(clientId), m_clientSecret(clientSecret), m_partnerMode(true)
{
    initializeConnect();
}

KpAuthenticationHelper::~KpAuthenticationHelper()
{
    // Both drops come before the rest is torn down: the handlers of a running reply capture this,
    // so they have to be made idle while the object is still whole. Neither drop calls a callback
    // or emits signalLateRefresh.
    dropGrantsUnderWay();
    dropPendingRefresh();
    delete m_network;
    m_network = nullptr;
}

void KpAuthenticationHelper::initializeConnect()
{
    connect(&m_client, &CAuthenticationTcpClient::signalReplyLogin, this, &KpAuthenticationHelper::signalReplyLogin);
    connect(&m_client, &CAuthenticationTcpClient::signalReplyTimeout, this, &KpAuthenticationHelper::signalReplyTimeout);
    connect(&m_client, &CAuthenticationTcpClient::signalDisconnectSocket, this,
            &KpAuthenticationHelper::signalDisconnectSocket);
    // These two go through slots because they depend on m_lastAuthUrl: a log-out reply clears it,
    // and a session change may replay it.
    connect(&m_client, &CAuthenticationTcpClient::signalReplyLogout, this, &KpAuthenticationHelper::slotReplyLogout);
    connect(&m_client, &CAuthenticationTcpClient::signalReplySessionChanged, this,
            &KpAuthenticationHelper::slotReplySessionChanged);
}

QString KpAuthenticationHelper::getAuthProviderBaseUrl() const
{
    if (m_partnerMode)
        return m_partnerEndpoint;
    return QStringLiteral("%1://%2:%3/oauth").arg(m_protocol, m_address, m_port);
}

QString KpAuthenticationHelper::getAuthProviderTokenBaseUrl() const
{
    if (m_partnerMode)
        return QStringLiteral("%1/token").arg(m_partnerEndpoint);
    return QStringLiteral("%1://%2:%3/oauth/token").arg(m_protocol, m_address, m_port);
}

QByteArray KpAuthenticationHelper::createCodeVerifier() const
{
    // A cryptographically strong source; the process-wide generator is not touched.
    QByteArray verifier;
    // 128 characters is the longest verifier PKCE allows.
    verifier.reserve(128);
    // bounded(66) yields 0 to 65, so the index reaches the final ~ but not the literal's closing
    // null.
    for (int i = 0; i < 128; ++i)
        verifier.append(kVerifierAlphabet[QRandomGenerator::system()->bounded(66)]);
    return verifier;
}

QByteArray KpAuthenticationHelper::createCodeChallengeFor(const QByteArray& verifier)
{
    // SHA-256 gives 32 bytes, which Base64 turns into 44 characters ending in one =. After the two
    // swaps and the removal, 43 URL-ready characters remain, the form PKCE's S256 method expects.
    QByteArray challenge = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256).toBase64();
    challenge.replace('+', '-').replace('/', '_');
    challenge.replace("=", "");
    return challenge;
}

QByteArray KpAuthenticationHelper::createCodeChallenge() const
{
    return createCodeChallengeFor(m_codeVerifier);
}

// Each call starts a new attempt and replaces the verifier, so a code obtained through an earlier
// URL no longer matches it. The challenge is always a SHA-256 one, so info.codeChallengeMethod has
// to be S256 to agree with it.
QString KpAuthenticationHelper::createAuthCodeWithPKCEUrl(const SAuthInfo& info)
{
    m_codeVerifier = createCodeVerifier();
    m_codeChallenge = createCodeChallenge();
    // Kept without prompt=none, since silentUrl and authorizeSilently add that themselves.
    m_lastAuthUrl = getAuthProviderBaseUrl() + QStringLiteral("/auth?client_id=") + enc(m_clientId)
                    + QStringLiteral("&response_type=") + enc(info.responseType) + QStringLiteral("&scope=")
                    + enc(info.scope) + QStringLiteral("&redirect_uri=") + enc(info.redirectUri)
                    + QStringLiteral("&code_challenge_method=") + enc(info.codeChallengeMethod)
                    + QStringLiteral("&code_challenge=") + QString::fromLatin1(m_codeChallenge)
                    + QStringLiteral("&state=") + enc(info.state) + QStringLiteral("&nonce=") + enc(info.nonce);
    return m_lastAuthUrl;
}

// Reads the id token from m_token, so it has to run before clearToken; afterwards id_token_hint
// would be empty.
QString KpAuthenticationHelper::createSessionEndUrl(const SAuthInfo& info) const
{
    return getAuthProviderBaseUrl() + QStringLiteral("/session/end?client_id=") + enc(m_clientId)
           + QStringLiteral("&response_type=") + enc(info.responseType) + QStringLiteral("&scope=") + enc(info.scope)
           + QStringLiteral("&post_logout_redirect_uri=") + enc(info.postLogoutRedirectUri)
           + QStringLiteral("&state=") + enc(info.state) + QStringLiteral("&nonce=") + enc(info.nonce)
           + QStringLiteral("&id_token_hint=") + enc(m_token.idToken);
}

// Turns the last authorization request into a session check. A URL with
// &response_type=code&scope=openid gets &response_type=none&scope=openid and &prompt=none at its
// end, which asks the provider to show no page and issue no code. State, nonce and challenge stay
// those of the last attempt. Both callers first make sure that m_lastAuthUrl is not empty.
QString KpAuthenticationHelper::silentUrl() const
{
    QString url = m_lastAuthUrl + QStringLiteral("&prompt=none");
    url.replace(QStringLiteral("&response_type=code"), QStringLiteral("&response_type=none"), Qt::CaseSensitive);
    return url;
}

// A started process may not be listening yet; the repeated attempts of connectToAgent cover that
// gap. They wait in a local event loop, so other slots can run before this returns.
EAuthHelperError KpAuthenticationHelper::excuteWebAgent()
{
    const EAuthHelperError started = m_client.executeAgent();
    if (started != eNoError)
        return started;
    return m_client.connectToAgent();
}

// eNoError means that the request was handed to the socket; the outcome arrives later through
// signalReplyLogin. The URL is built only once the link stands, so a failed start leaves the
// previous verifier and m_lastAuthUrl in place.
EAuthHelperError KpAuthenticationHelper::authorize(const SAuthInfo& info)
{
    if (!m_client.isConnected()) {
        const EAuthHelperError result = excuteWebAgent();
        if (result != eNoError)
            return result;
    }
    m_client.sendMessage(QStringLiteral("authorize"), m_clientId, createAuthCodeWithPKCEUrl(info));
    return eNoError;
}

// Unlike authorize, this does not start the agent: without a link it fails at once. It still makes
// a new verifier and keeps the response type, so a code it brings is redeemed in the usual way.
EAuthHelperError KpAuthenticationHelper::authorizeSilently(const SAuthInfo& info)
{
    if (!m_client.isConnected())
        return eWebAgentNotConnected;
    m_client.sendMessage(QStringLiteral("authorize"), m_clientId,
                         createAuthCodeWithPKCEUrl(info) + QStringLiteral("&prompt=none"));
    return eNoError;
}

EAuthHelperError KpAuthenticationHelper::logout(const SAuthInfo& info)
{
    if (!m_client.isConnected())
        return eWebAgentNotConnected;
    // m_lastAuthUrl stays until the agent's reply reaches slotReplyLogout.
    m_client.sendMessage(QStringLiteral("logout"), m_clientId, createSessionEndUrl(info));
    return eNoError;
}

EAuthHelperError KpAuthenticationHelper::detectUserAction()
{
    if (!m_client.isConnected())
        return eWebAgentNotConnected;
    // No URL is held before the first authorize or after a log-out reply. Nothing is sent then,
    // yet the result is eNoError.
    if (!m_lastAuthUrl.isEmpty())
        m_client.sendMessage(QStringLiteral("user_action_detected"), m_clientId, silentUrl());
    return eNoError;
}

void KpAuthenticationHelper::slotReplySessionChanged(const QString& clientId)
{
    // A change reported under this client's own id needs no check, and without an earlier
    // authorize there is no URL to replay.
    if (clientId == m_clientId || m_lastAuthUrl.isEmpty())
        return;
    m_client.sendMessage(QStringLiteral("authorize"), m_clientId, silentUrl());
}

void KpAuthenticationHelper::slotReplyLogout(auth_helper::SAuthResult result)
{
    // Done for an error reply too: from here on, user actions and session changes send nothing
    // until the next authorize.
    m_lastAuthUrl.clear();
    emit signalReplyLogout(result);
}

// Posts one grant and reports through done, at most once. The timer and the finished handler
// compete for the reply: whichever takes it out of m_grantsUnderWay first settles the outcome, and
// the other returns. A grant ended by dropGrantsUnderWay does not call done at all, so callers
// must not count on it. seed supplies the values of fields the answer leaves out.
void KpAuthenticationHelper::requestToken(const QByteArray& body, const QByteArray& authorization,
                                          const char* timeoutMessage, const char* successMessage, bool keepLate,
                                          const SAuthToken& seed, FTokenDone done)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request {QUrl(getAuthProviderTokenBaseUrl())};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    // Certificates are verified by the default TLS configuration; never from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    kalvora::askUncompressed(request);
    // After a failure, true means that no answer came (time-out, network failure or 5xx), so the
    // same grant may be tried again; false means that the server did answer.
    m_bLastRequestUnanswered = false;
    QNetworkReply* reply = m_network->post(request, body);
    kalvora::boundReply(reply, kTokenReplyBytes);
    m_grantsUnderWay.append(reply);

    auto* wait = new QTimer(reply); // goes with the reply
    wait->setSingleShot(true);
    connect(wait, &QTimer::timeout, this, [this, reply, timeoutMessage, successMessage, keepLate, seed, done] {
        if (!m_grantsUnderWay.removeOne(reply))
            return;
        log(QString::fromLatin1(timeoutMessage));
        m_bLastRequestUnanswered = true;
        if (keepLate) {
            // Set up before done runs, so a refresh that the callback asks for straight away finds
            // m_pendingRefresh set and is held back.
            waitForLateRefresh(reply, successMessage, seed);
        } else {
            // abort() emits finished at once. The reply has already left m_grantsUnderWay, so that
            // handler returns and done is not called twice.
            reply->abort();
            reply->deleteLater();
        }
        done(eTokenNotReceived, SAuthToken());
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, wait, successMessage, seed, done] {
        // Not under way any more: timed out (kept late or aborted) or dropped.
        if (!m_grantsUnderWay.removeOne(reply))
            return;
        wait->stop();
        reply->deleteLater();
        // The captured seed is const inside the lambda, so takeReply fills a copy.
        SAuthToken token = seed;
        const EAuthHelperError result = takeReply(reply, successMessage, token);
        done(result, token);
    });
    wait->start(kalvora::CWaits::get("TOKEN", 10000));
}

void KpAuthenticationHelper::dropGrantsUnderWay()
{
    // The list is emptied before the aborts, because each abort() emits finished synchronously:
    // the handler then finds nothing to remove and returns without calling done.
    const QList<QNetworkReply*> underWay = std::exchange(m_grantsUnderWay, {});
    for (QNetworkReply* reply : underWay) {
        reply->abort();
        reply->deleteLater();
    }
}

// Judges a finished reply, in time or late. Oversized answers and missing ones are sorted out
// first and leave m_token alone; only what remains reaches parseToken, which writes it.
EAuthHelperError KpAuthenticationHelper::takeReply(QNetworkReply* reply, const char* successMessage, SAuthToken& token)
{
    if (kalvora::passedBound(reply)) {
        // An answer, though no token: the grant is not tried again at once.
        log(QStringLiteral("The token answer is larger than %1 bytes: refused.").arg(kTokenReplyBytes));
        m_bLastRequestUnanswered = false;
        return eTokenNotReceived;
    }
    const bool failed = reply->error() != QNetworkReply::NoError;
    if (failed)
        log(QStringLiteral("Network error: %1").arg(reply->errorString()));
    // Not reached, or no answer of its own (a gateway's error): the tokens
    // stay as they were, as after a time-out, so the grant can be tried again.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A refused connection has no HTTP status, so status is 0; it ends here as unanswered, and so
    // does a 503. A 400 goes on, so that parseToken can log the server's error, and then fails
    // below with the flag false.
    if (failed && (status == 0 || status >= 500)) {
        m_bLastRequestUnanswered = true;
        return eTokenNotReceived;
    }
    m_bLastRequestUnanswered = false;
    if (!failed)
        log(QString::fromLatin1(successMessage));
    const QByteArray replyBody = kalvora::boundedBody(reply);
    const EAuthHelperError parsed = parseToken(QString::fromUtf8(replyBody), token);
    // A reply that failed on the network, or that carries no access token, gives no token.
    if (failed || parsed != eNoError)
        return eTokenNotReceived;
    // Looked up in the body and not in token: on a refresh, token starts with the old access
    // token, which would hide that the answer brought none.
    const QJsonObject object = QJsonDocument::fromJson(replyBody).object();
    if (object.value(QStringLiteral("access_token")).toString().isEmpty())
        return eTokenNotReceived;
    return eNoError;
}

// Keeps a timed-out refresh alive, because a server that replaces refresh tokens may already have
// revoked the old one, and this answer then holds the only copy of the next. Its outcome goes out
// through signalLateRefresh, since done is used up by the time-out.
void KpAuthenticationHelper::waitForLateRefresh(QNetworkReply* reply, const char* successMessage,
                                                const SAuthToken& token)
{
    m_pendingRefresh = reply;
    auto* bound = new QTimer(reply); // goes with the reply
    bound->setSingleShot(true);
    // Aborted, it finishes as a refresh that had no answer.
    connect(bound, &QTimer::timeout, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, this, [this, reply, successMessage, token] {
        if (m_pendingRefresh != reply)
            return;
        // Cleared before the signal, so a slot of signalLateRefresh can start the next refresh.
        m_pendingRefresh = nullptr;
        reply->deleteLater();
        SAuthToken late = token;
        const EAuthHelperError result = takeReply(reply, successMessage, late);
        emit signalLateRefresh(result, late);
    });
    bound->start(kalvora::CWaits::get("TOKEN_LATE", 80000));
}

void KpAuthenticationHelper::dropPendingRefresh()
{
    QNetworkReply* reply = m_pendingRefresh;
    if (!reply)
        return;
    // The cleared pointer and the cut connection both keep the finished that abort() emits from
    // ending in signalLateRefresh.
    m_pendingRefresh = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}

// Redeems a code from the latest authorization URL, whose verifier is still in m_codeVerifier.
// OAuth requires redirectUri to equal the one sent in that URL.
void KpAuthenticationHelper::requestTokenWithPKCE(const QString& code, const QString& redirectUri, FTokenDone done)
{
    // All values go in through one arg() call. Chained calls would scan text already inserted, and
    // the %2 of an encoded slash (%2F) would be taken for the second place marker.
    const QByteArray body = QStringLiteral("grant_type=authorization_code&redirect_uri=%1&code_verifier=%2&code=%3")
                                .arg(enc(redirectUri), QString::fromLatin1(m_codeVerifier), enc(code))
                                .toLatin1();
    const QByteArray basic = "Basic " + QStringLiteral("%1:%2").arg(m_clientId, m_clientSecret).toUtf8().toBase64();
    requestToken(body, basic, "Timeout: Request token with pkce", "Success: Request token with PKCE", false,
                 SAuthToken(), std::move(done));
}

void KpAuthenticationHelper::requestTokenWithClientCredentials(FTokenDone done)
{
    const QByteArray body = QStringLiteral("client_id=%1&client_secret=%2&grant_type=client_credentials")
                                .arg(enc(m_clientId), enc(m_clientSecret))
                                .toLatin1();
    // The empty authorization leaves the header out, as the body already carries the id and
    // secret.
    requestToken(body, QByteArray(), "Timeout: Request token with client credentials",
                 "Success: Request token with client credentials", false, SAuthToken(), std::move(done));
}

void KpAuthenticationHelper::requestTokenWithRefresToken(FTokenDone done)
{
    if (m_pendingRefresh) {
        // Its refresh token may be revoked already: the pending answer holds the next one.
        log(QStringLiteral("A token refresh still waits for its answer; no other is sent."));
        // Reported like a time-out, so the caller can try again once the pending answer is in.
        m_bLastRequestUnanswered = true;
        // Runs before this method returns, while a request that was sent reports later from the
        // event loop; callers have to cope with both.
        done(eTokenNotReceived, SAuthToken());
        return;
    }
    const QByteArray body = QStringLiteral("grant_type=refresh_token&refresh_token=%1&client_id=%2&client_secret=%3")
                                .arg(enc(m_token.refreshToken), enc(m_clientId), enc(m_clientSecret))
                                .toLatin1();
    // m_token is the seed, so an answer without a new refresh or id token keeps the present one.
    // The true asks requestToken to go on waiting for a late answer.
    requestToken(body, QByteArray(), "Timeout: Request token with refresh token",
                 "Success: Request token with refresh token", true, m_token, std::move(done));
}

// Lays the answer's fields over token and stores the outcome in m_token. If token holds refresh
// token R1, an answer with only access_token A2 and expires_in 3600 gives A2, R1 and 3600. A body
// that is not a JSON object changes no field and still returns eNoError, which is why takeReply
// looks for the access token itself.
EAuthHelperError KpAuthenticationHelper::parseToken(const QString& reply, SAuthToken& token)
{
    const QJsonObject object = QJsonDocument::fromJson(reply.toUtf8()).object();
    if (object.contains(QStringLiteral("access_token")))
        token.accessToken = object.value(QStringLiteral("access_token")).toString();
    if (object.contains(QStringLiteral("refresh_token")))
        token.refreshToken = object.value(QStringLiteral("refresh_token")).toString();
    if (object.contains(QStringLiteral("id_token")))
        token.idToken = object.value(QStringLiteral("id_token")).toString();
    if (object.contains(QStringLiteral("expires_in")))
        token.expiresIn = static_cast<qint64>(object.value(QStringLiteral("expires_in")).toInt());
    m_token = token;
    if (object.contains(QStringLiteral("error"))) {
        log(QStringLiteral("Failed to request token from auth server: %1").arg(object.value(QStringLiteral("error")).toString()));
        if (object.contains(QStringLiteral("error_description")))
            log(QStringLiteral("Error Desc: %1").arg(object.value(QStringLiteral("error_description")).toString()));
        return eTokenNotReceived;
    }
    return eNoError;
}

SPayload KpAuthenticationHelper::getPayload(const QString& idToken) const
{
    SPayload payload;
    // An empty string splits into one part and a.b into two; both return the default payload, with
    // empty strings and zero times.
    const QStringList parts = idToken.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return payload;
    // A JWT part is written in the URL alphabet, with - and _ in place of + and /, so the default
    // Base64 decoding would garble it.
    const QByteArray json = QByteArray::fromBase64(parts.at(1).toLatin1(),
                                                   QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    // A claim that is absent or not a string reads as an empty string.
    const auto text = [&o](const char* key) { return o.value(QLatin1String(key)).toString(); };
    payload.iss = text("iss");
    payload.sub = text("sub");
    payload.aud = text("aud");
    payload.exp = static_cast<qint64>(o.value(QStringLiteral("exp")).toInt());
    payload.iat = static_cast<qint64>(o.value(QStringLiteral("iat")).toInt());
    payload.nonce = text("nonce");
    payload.level = text("level");
    payload.authority = text("authority");
    payload.client_id = text("client_id");
    payload.client_name = text("client_name");
    payload.scope = text("scope");
    payload.hospitalId = text("hospitalId");
    payload.issuserId = text("issuserId");
    payload.loginId = text("loginId");
    payload.name = text("name");
    return payload;
}

// Only the tokens and their requests go. The agent link and m_lastAuthUrl stay, so silent checks
// can still be sent until a log-out reply comes.
void KpAuthenticationHelper::clearToken()
{
    // What a grant or refresh still brings belongs to the session that ends.
    dropGrantsUnderWay();
    dropPendingRefresh();
    m_token.accessToken.clear();
    m_token.refreshToken.clear();
    m_token.idToken.clear();
    m_token.expiresIn = 0;
}

// Takes a point in time, such as a payload's exp, and not a duration such as expiresIn. A time 90
// seconds ahead gives about 90000 milliseconds; one already past gives a negative number.
qint64 KpAuthenticationHelper::getExpireInterval(qint64 secondsSinceEpoch) const
{
    const QDateTime when = QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::LocalTime);
    return QDateTime::currentDateTime().msecsTo(when);
}

QString KpAuthenticationHelper::getLastErrorString(int error) const
{
    switch (error) {
    case eWebAgentNotInstalled:
        return QStringLiteral("Mossgate which includes Tandrel is required to use the login function. Please retry after installing Mossgate.");
    case eWebAgentNotExecuted:
        return QStringLiteral("Failed to execute Tandrel.");
    case eWebAgentNotConnected:
        return QStringLiteral("Failed to connect to Tandrel.");
    case eTokenNotReceived:
        return QStringLiteral("Failed to get token.");
    // eNoError and codes outside the enum end here.
    default:
        return QString();
    }
}

// Takes effect with the next URL built. In partner mode the URLs do not use these fields, and
// m_lastAuthUrl names the old server until an authorization URL is made again.
void KpAuthenticationHelper::SetServerInfo(const QString& address, const QString& port, bool useHttps)
{
    m_address = address;
    m_port = port;
    m_protocol = useHttps ? QStringLiteral("https") : QStringLiteral("http");
}

void KpAuthenticationHelper::disconnectSocket()
{
    // The client cuts the socket's signal connections before closing it, so a close asked for here
    // does not come back as signalDisconnectSocket.
    m_client.disconnectSocket();
}

} // namespace auth_helper
