#pragma once
// The OAuth 2.0 authorisation-code grant for an installed program (RFC 6749,
// RFC 8252): a redirect listener on 127.0.0.1 with an ephemeral port, PKCE
// (RFC 7636) and a fresh state per flow, the code exchanged at the token
// endpoint while the browser waits, and the refresh-token grant. Everything
// runs on the calling thread; waitForAnswer() turns its event loop.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QTcpServer;
class QTcpSocket;

namespace mailkit {

struct SOAuth2Config
{
    QString authorizationUrl;
    QString tokenUrl;
    QString clientId;
    QString clientSecret;
    QString scope;          // space-separated
    bool usePkce = true;
    QString challengeMethod = QStringLiteral("S256");
    QString successHtml;    // the page the browser gets after a grant
    QString failHtml;       // the page after a denial or a failure
    int requestTimeoutMs = 30000;
};

class COAuth2Flow : public QObject
{
    Q_OBJECT
public:
    enum EState { eIdle = 0, eStarted = 1, eWaiting = 2, eGranted = 3, eDenied = 4, eFailed = 5 };

    explicit COAuth2Flow(const SOAuth2Config& config, QObject* parent = nullptr);
    ~COAuth2Flow() override;

    // Starts the listener; the URL to open in the browser, empty on failure.
    QUrl start();
    // Waits until the flow has an outcome or the time is up; the state then.
    int waitForAnswer(int timeoutMs);
    // Stops a running flow and its listener.
    void cancel();

    int state() const { return m_state; }
    QByteArray tokenResponse() const { return m_tokenResponse; }
    QString failureInfo() const { return m_failureInfo; }
    QString lastError() const { return m_lastError; }
    QString redirectUri() const { return m_redirectUri; }

    // The refresh-token grant; the token endpoint's JSON answer, or an empty
    // array with `error` set.
    static QByteArray refresh(const SOAuth2Config& config, const QString& refreshToken, QString* error);

signals:
    void finished();

private:
    void onConnection();
    void onReadyRead(QTcpSocket* socket);
    void answerBrowser(QTcpSocket* socket, int status, const QString& html);
    void finish(int state);
    bool exchangeCode(const QString& code);

    SOAuth2Config m_config;
    QTcpServer* m_server = nullptr; // child
    int m_state = eIdle;
    bool m_answered = false; // the redirect has come; later ones are turned away
    QString m_verifier;
    QString m_stateValue;
    QString m_redirectUri;
    QByteArray m_tokenResponse;
    QString m_failureInfo;
    QString m_lastError;
};

} // namespace mailkit
