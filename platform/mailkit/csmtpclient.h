#pragma once
// A blocking SMTP client (RFC 5321) over QSslSocket, for a worker thread.
// Security: 0 none, 1 STARTTLS when the server offers it, 2 implicit TLS,
// 3 STARTTLS required. Certificates are verified against Qt's default TLS
// configuration. Log-in with AUTH PLAIN or LOGIN and a password, or XOAUTH2
// with an access token.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QSslSocket;

namespace mailkit {

class CSmtpClient
{
public:
    enum ESecurity { eNone = 0, eAuto = 1, eImplicitTls = 2, eStartTls = 3 };

    CSmtpClient();
    ~CSmtpClient();
    CSmtpClient(const CSmtpClient&) = delete;
    CSmtpClient& operator=(const CSmtpClient&) = delete;

    void setServer(const QString& host, int port);
    void setSecurity(int security) { m_security = security; }
    void setUser(const QString& user) { m_user = user; }
    void setPassword(const QString& password) { m_password = password; }
    // With a token the log-in is XOAUTH2 instead of the password.
    void setAccessToken(const QString& token) { m_accessToken = token; }
    // The limit of each step (connect, handshake, one reply).
    void setTimeout(int ms) { m_timeoutMs = ms; }

    // TCP connection, TLS as configured, greeting and EHLO.
    bool connectToServer();
    // AUTH with the configured credentials; true without a user name.
    bool login();
    // One message to every recipient; the message is sent as given (CRLF
    // lines), dot-stuffed on the wire.
    bool sendMessage(const QString& from, const QStringList& recipients, const QByteArray& message);
    // QUIT and its 221 answer, then the connection is dropped.
    bool close();
    bool isConnected() const;

    QString lastError() const { return m_lastError; }

private:
    bool fail(const QString& text);
    bool writeLine(const QByteArray& line);
    bool writeRaw(const QByteArray& data);
    // Reads one (possibly multi-line) reply; false on time-out or a broken line.
    bool readReply(int* code, QList<QByteArray>* lines);
    bool command(const QByteArray& line, int expected, QList<QByteArray>* lines = nullptr);
    bool ehlo();
    bool startTls();
    void drop();

    QString m_host;
    int m_port = 25;
    int m_security = eAuto;
    QString m_user;
    QString m_password;
    QString m_accessToken;
    int m_timeoutMs = 30000;
    std::unique_ptr<QSslSocket> m_socket;
    QStringList m_extensions; // EHLO keywords with their parameters, upper case
    bool m_tls = false;
    QString m_lastError;
};

} // namespace mailkit
