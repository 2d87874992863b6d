#pragma once
// The private link to the local web agent: form-feed framed JSON over loopback TCP.

#include "authtypes.h"

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>

namespace auth_helper {

class AUTHENTICATION_EXPORT CAuthenticationTcpClient : public QObject
{
    Q_OBJECT
public:
    explicit CAuthenticationTcpClient(QObject* parent = nullptr);
    ~CAuthenticationTcpClient() override;

    bool isConnected() const;
    EAuthHelperError executeAgent();
    EAuthHelperError connectToAgent();
    void sendMessage(const QString& type, const QString& clientId, const QString& text);
    void disconnectSocket();

signals:
    void signalReplyLogin(auth_helper::SAuthResult result);
    void signalReplyLogout(auth_helper::SAuthResult result);
    void signalReplyTimeout();
    void signalReplySessionChanged(const QString& clientId);
    void signalDisconnectSocket();

public slots:
    void slotReadyRead();
    void slotDisconnected();

private:
    void handleMessage(const QByteArray& piece);

    QTcpSocket* m_socket = nullptr;
    // Bytes after the last form feed, kept until the rest of the message arrives.
    QByteArray m_pending;
};

// Registry look-ups of the web agent's installation.
bool getWebAgentProcessPath(QString& path);
bool getWebAgentInstalledDirectory(QString& folder);

} // namespace auth_helper
