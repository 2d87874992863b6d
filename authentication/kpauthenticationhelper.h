#pragma once
// Log-in and log-out through the local web agent, and the OAuth2 token grants
// against the web server (or the partner's authorisation service).

#include "authtypes.h"
#include "cauthenticationtcpclient.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace auth_helper {

class AUTHENTICATION_EXPORT KpAuthenticationHelper : public QObject
{
    Q_OBJECT
public:
    KpAuthenticationHelper(const QString& address, const QString& port, const QString& clientId,
                           const QString& clientSecret, bool useHttps);
    KpAuthenticationHelper(const QString& partnerEndpoint, const QString& clientId, const QString& clientSecret);
    ~KpAuthenticationHelper() override;

    EAuthHelperError authorize(const SAuthInfo& info);
    EAuthHelperError logout(const SAuthInfo& info);
    EAuthHelperError detectUserAction();
    // A log-in without a page (prompt=none) for the agent's session, with a
    // new PKCE pair; the code comes back through signalReplyLogin. 4 when the
    // agent is not connected.
    EAuthHelperError authorizeSilently(const SAuthInfo& info);

    // The token grants are sent and return at once: `done` runs once, with
    // the answer or with eTokenNotReceived when the "TOKEN" wait (10000 ms)
    // ran out or the server was not reached. Nothing waits in between, so
    // the program takes the user's input as usual. A grant still under way
    // when the tokens are cleared (the session ends) is aborted and its
    // `done` never runs.
    using FTokenDone = std::function<void(EAuthHelperError result, const SAuthToken& token)>;
    void requestTokenWithPKCE(const QString& code, const QString& redirectUri, FTokenDone done);
    void requestTokenWithClientCredentials(FTokenDone done);
    void requestTokenWithRefresToken(FTokenDone done);

    // The last token request timed out, did not reach the server or had no
    // answer of its own (5xx); the tokens were kept. False after an answer,
    // a refusal among them.
    bool lastTokenRequestUnanswered() const { return m_bLastRequestUnanswered; }
    // A refresh whose wait ran out is not dropped: the server may have
    // granted it and revoked the refresh token it was sent with. Its answer
    // is taken when it comes (signalLateRefresh), within the "TOKEN_LATE"
    // wait (80000 ms) more; meanwhile no other refresh is sent.
    bool isRefreshPending() const { return m_pendingRefresh != nullptr; }

    SPayload getPayload(const QString& idToken) const;
    SAuthToken getToken() const { return m_token; }
    void clearToken();
    qint64 getExpireInterval(qint64 secondsSinceEpoch) const;
    QString getLastErrorString(int error) const;

    void SetServerInfo(const QString& address, const QString& port, bool useHttps);
    QString GetServerIPAddress() const { return m_address; }
    QString GetServerPort() const { return m_port; }
    QString GetServerProtocol() const { return m_protocol; }
    bool IsLuminorMode() const { return m_partnerMode; }

    void disconnectSocket();

    // The last authorisation URL and PKCE pair, for diagnostics and tests.
    QString lastAuthorizeUrl() const { return m_lastAuthUrl; }
    QByteArray codeVerifier() const { return m_codeVerifier; }
    QByteArray codeChallenge() const { return m_codeChallenge; }

    static QByteArray createCodeChallengeFor(const QByteArray& verifier);

signals:
    void signalReplyLogin(auth_helper::SAuthResult result);
    void signalReplyLogout(auth_helper::SAuthResult result);
    void signalReplyTimeout();
    void signalDisconnectSocket();
    // The answer of a refresh whose wait had run out: eNoError and the new
    // tokens (the helper's own now), or the failure as the refresh reports it.
    void signalLateRefresh(auth_helper::EAuthHelperError result, auth_helper::SAuthToken token);

public slots:
    void slotReplySessionChanged(const QString& clientId);
    void slotReplyLogout(auth_helper::SAuthResult result);

private:
    QByteArray createCodeVerifier() const;
    QByteArray createCodeChallenge() const;
    QString createAuthCodeWithPKCEUrl(const SAuthInfo& info);
    QString createSessionEndUrl(const SAuthInfo& info) const;
    QString silentUrl() const;
    QString getAuthProviderBaseUrl() const;
    QString getAuthProviderTokenBaseUrl() const;
    EAuthHelperError parseToken(const QString& reply, SAuthToken& token);
    EAuthHelperError excuteWebAgent();
    void initializeConnect();
    // `keepLate`: a reply not come within the wait is kept (a refresh). The
    // answer's fields replace those of `seed`, so a refresh answer without a
    // refresh token keeps the one it was sent with.
    void requestToken(const QByteArray& body, const QByteArray& authorization, const char* timeoutMessage,
                      const char* successMessage, bool keepLate, const SAuthToken& seed, FTokenDone done);
    // The grants under way end unanswered, their `done` not run.
    void dropGrantsUnderWay();
    EAuthHelperError takeReply(QNetworkReply* reply, const char* successMessage, SAuthToken& token);
    void waitForLateRefresh(QNetworkReply* reply, const char* successMessage, const SAuthToken& token);
    void dropPendingRefresh();

    QString m_partnerEndpoint;
    QString m_address;
    QString m_port;
    QString m_protocol;
    QString m_clientId;
    QString m_clientSecret;
    CAuthenticationTcpClient m_client;
    QString m_lastAuthUrl;
    SAuthToken m_token;
    QByteArray m_codeVerifier;
    QByteArray m_codeChallenge;
    QNetworkAccessManager* m_network = nullptr;
    bool m_partnerMode = false;
    bool m_bLastRequestUnanswered = false;
    QNetworkReply* m_pendingRefresh = nullptr;
    QList<QNetworkReply*> m_grantsUnderWay;
};

} // namespace auth_helper
