#include "cauthenticationtcpclient.h"

#include "creplybound.h"
#include "cwaits.h"
#include "kpserverconfig.h"
#include "logsink.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

#include <unistd.h>

namespace auth_helper {

namespace {
const char* const kComponent = "Authentication";
constexpr char kFormFeed = '\x0c';
// One message of the agent (a log-in answer, a session change) is a few
// hundred bytes; one that runs past this without its form feed is refused.
constexpr qint64 kAgentMessageBytes = 1024 * 1024;
constexpr int kDefaultAgentPort = 44110;

SAuthResult resultFrom(const QJsonObject& message)
{
    SAuthResult result;
    const QJsonValue data = message.value(QStringLiteral("data"));
    if (!data.isObject())
        return result;
    const QJsonObject o = data.toObject();
    result.isError = o.contains(QStringLiteral("error"));
    result.error = o.value(QStringLiteral("error")).toString();
    result.errorDescription = o.value(QStringLiteral("error_description")).toString();
    result.code = o.value(QStringLiteral("code")).toString();
    result.state = o.value(QStringLiteral("state")).toString();
    return result;
}
// An address of /proc/net/tcp or tcp6: 32-bit words in hex, each in host
// (little-endian) order.
QHostAddress procAddress(const QByteArray& hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    if (bytes.size() == 4)
        return QHostAddress(quint32(quint8(bytes[3])) << 24 | quint32(quint8(bytes[2])) << 16
                            | quint32(quint8(bytes[1])) << 8 | quint32(quint8(bytes[0])));
    if (bytes.size() != 16)
        return QHostAddress();
    Q_IPV6ADDR address;
    for (int word = 0; word < 4; ++word)
        for (int i = 0; i < 4; ++i)
            address[word * 4 + i] = quint8(bytes[word * 4 + 3 - i]);
    return QHostAddress(address);
}

bool sameEnd(const QByteArray& field, const QHostAddress& address, quint16 port)
{
    const int colon = field.indexOf(':');
    if (colon < 0)
        return false;
    bool ok = false;
    const uint fieldPort = field.mid(colon + 1).toUInt(&ok, 16);
    return ok && fieldPort == port
        && procAddress(field.left(colon)).isEqual(address, QHostAddress::ConvertV4MappedToIPv4);
}

} // namespace

qint64 tcpSocketOwner(const QHostAddress& local, quint16 localPort, const QHostAddress& remote, quint16 remotePort,
                      const QString& procFolder)
{
    for (const char* table : {"/tcp", "/tcp6"}) {
        QFile file(procFolder + QLatin1String(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // the column names
        // A kernel table with one line per socket of this network namespace.
        for (int lines = 0; lines < 1000000 && !file.atEnd(); ++lines) {
            const QList<QByteArray> fields = file.readLine(4096).simplified().split(' ');
            if (fields.size() < 8 || !sameEnd(fields.at(1), local, localPort) || !sameEnd(fields.at(2), remote, remotePort))
                continue;
            bool ok = false;
            const qint64 uid = fields.at(7).toLongLong(&ok);
            return ok ? uid : -1;
        }
    }
    return -1;
}

QString checkAgentPeer(const QTcpSocket& socket, quint16 registryPort, const QString& procFolder)
{
    const QHostAddress peer = socket.peerAddress();
    if (!peer.isLoopback())
        return QStringLiteral("the peer %1 is not on the loopback address").arg(peer.toString());
    if (socket.peerPort() != registryPort)
        return QStringLiteral("the peer's port %1 is not the registry's %2").arg(socket.peerPort()).arg(registryPort);
    // The agent's end of this connection: its address and port are our peer's.
    const qint64 owner = tcpSocketOwner(peer, socket.peerPort(), socket.localAddress(), socket.localPort(), procFolder);
    if (owner < 0)
        return QStringLiteral("the owner of the peer's socket cannot be found");
    if (owner != qint64(::getuid()))
        return QStringLiteral("the peer's process belongs to user %1, not to this user (%2)").arg(owner).arg(::getuid());
    return QString();
}

CAuthenticationTcpClient::CAuthenticationTcpClient(QObject* parent)
    : QObject(parent), m_socket(new QTcpSocket(this))
{
    qRegisterMetaType<auth_helper::SAuthResult>("auth_helper::SAuthResult");
    connect(m_socket, &QTcpSocket::disconnected, this, &CAuthenticationTcpClient::slotDisconnected);
    // Qt holds no more of the agent's bytes than this before they are read.
    m_socket->setReadBufferSize(kalvora::kReadAheadBytes);
}

CAuthenticationTcpClient::~CAuthenticationTcpClient()
{
    m_socket->disconnect();
    m_socket->disconnectFromHost();
}

bool CAuthenticationTcpClient::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

EAuthHelperError CAuthenticationTcpClient::executeAgent()
{
    QString program;
    if (!getWebAgentProcessPath(program))
        return eWebAgentNotInstalled;
    QString folder;
    if (!getWebAgentInstalledDirectory(folder))
        return eWebAgentNotInstalled;
    // Started directly with an argument list, hidden, in its own folder.
    qint64 pid = 0;
    if (!QFileInfo(program).isExecutable()
        || !QProcess::startDetached(program, {QStringLiteral("--auth")}, folder, &pid)) {
        Logsink::GetInstance().Log(kComponent, Logsink::Debug, "failed to excute tandrel (--auth: %d)", 0);
        return eWebAgentNotExecuted;
    }
    return eNoError;
}

EAuthHelperError CAuthenticationTcpClient::connectToAgent()
{
    int port = 0;
    if (kalvora::readWebAgentPort(port) != 0) {
        port = kDefaultAgentPort;
        kalvora::writeWebAgentPort(kDefaultAgentPort);
    }
    // Up to 100 attempts a step apart; each waits for the connection in a
    // local event loop, so the thread keeps handling events meanwhile.
    const int step = kalvora::CWaits::get("AGENT_CONNECT_STEP", 100);
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_pending.clear();
        m_socket->abort();
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        auto onConnected = connect(m_socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
        timer.start(step);
        // The agent is reached on the loopback address only.
        m_socket->connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port), QIODevice::ReadWrite);
        if (!isConnected())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        disconnect(onConnected);
        if (isConnected()) {
            // Only this user's agent, at the registry's port on loopback, is
            // taken: another local process could end the session or sign in
            // to an account of its choosing.
            const QString refused = checkAgentPeer(*m_socket, static_cast<quint16>(port), QStringLiteral("/proc/net"));
            if (!refused.isEmpty()) {
                m_socket->abort();
                Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                           QStringLiteral("The web agent link is refused: %1.").arg(refused));
                return eWebAgentNotConnected;
            }
            connect(m_socket, &QTcpSocket::readyRead, this, &CAuthenticationTcpClient::slotReadyRead, Qt::UniqueConnection);
            return eNoError;
        }
    }
    m_socket->abort();
    Logsink::GetInstance().Log(kComponent, Logsink::Debug, "failed to connect tcp server (tandrel)");
    return eWebAgentNotConnected;
}

void CAuthenticationTcpClient::sendMessage(const QString& type, const QString& clientId, const QString& text)
{
    QJsonObject data;
    data.insert(QStringLiteral("client"), clientId);
    data.insert(QStringLiteral("message"), text);
    QJsonObject message;
    message.insert(QStringLiteral("type"), type);
    message.insert(QStringLiteral("data"), data);
    QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
    bytes.append(kFormFeed);
    m_socket->write(bytes);
    m_socket->flush();
}

void CAuthenticationTcpClient::disconnectSocket()
{
    m_socket->disconnect();
    m_socket->disconnectFromHost();
}

void CAuthenticationTcpClient::slotReadyRead()
{
    // Taken a bounded read at a time, so a message without its end never
    // holds more than the bound and the socket's own buffer.
    while (m_socket->bytesAvailable() > 0) {
        m_pending.append(m_socket->read(kAgentMessageBytes + 1));
        int end;
        while ((end = m_pending.indexOf(kFormFeed)) >= 0) {
            const QByteArray piece = m_pending.left(end);
            m_pending.remove(0, end + 1);
            if (!piece.isEmpty())
                handleMessage(piece);
        }
        kprestclient::CReplyBound bound;
        bound.start(kAgentMessageBytes);
        if (!bound.admits(QStringLiteral("the web agent"), m_pending.size())) {
            // The link is no longer framed: it ends, as when the agent goes away.
            m_pending.clear();
            m_socket->abort();
            return;
        }
    }
}

void CAuthenticationTcpClient::handleMessage(const QByteArray& piece)
{
    const QJsonObject message = QJsonDocument::fromJson(piece).object();
    if (!message.contains(QStringLiteral("type")))
        return;
    const QString type = message.value(QStringLiteral("type")).toString();
    Logsink& log = Logsink::GetInstance();
    if (type == QLatin1String("authorize")) {
        log.Log(kComponent, Logsink::Debug, "Receive login reply from tandrel");
        emit signalReplyLogin(resultFrom(message));
    } else if (type == QLatin1String("logout")) {
        log.Log(kComponent, Logsink::Debug, "Receive logout reply from tandrel");
        emit signalReplyLogout(resultFrom(message));
    } else if (type == QLatin1String("timeout")) {
        log.Log(kComponent, Logsink::Debug, "Receive timeout command from tandrel");
        emit signalReplyTimeout();
    } else if (type == QLatin1String("session_changed")) {
        log.Log(kComponent, Logsink::Debug, "Receive session changed reply from tandrel");
        const QJsonValue data = message.value(QStringLiteral("data"));
        emit signalReplySessionChanged(data.isObject() ? data.toObject().value(QStringLiteral("client")).toString()
                                                       : QString());
    }
}

void CAuthenticationTcpClient::slotDisconnected()
{
    Logsink::GetInstance().Log(kComponent, Logsink::Debug, "Diconnected tcp socket");
    emit signalDisconnectSocket();
}

} // namespace auth_helper
