#pragma once
// The private link to the local web agent: form-feed framed JSON over loopback TCP.

#include "authtypes.h"

#include <QByteArray>
#include <QHostAddress>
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

// The user id owning the TCP socket whose own end is local:localPort and
// whose other end is remote:remotePort, from the kernel's tables
// (<procFolder>/tcp and tcp6); -1 when no such socket is listed.
AUTHENTICATION_EXPORT qint64 tcpSocketOwner(const QHostAddress& local, quint16 localPort, const QHostAddress& remote,
                                            quint16 remotePort, const QString& procFolder);
// Why the connected socket's peer is not this user's web agent: not on
// loopback, not at the registry's port, or its socket owned by another user
// (or by nobody the tables name); empty when it is.
AUTHENTICATION_EXPORT QString checkAgentPeer(const QTcpSocket& socket, quint16 registryPort, const QString& procFolder);

// Registry look-ups of the web agent's installation.
bool getWebAgentProcessPath(QString& path);
bool getWebAgentInstalledDirectory(QString& folder);

} // namespace auth_helper
