/*
 * Sends a small UDP request from the local IPv4 addresses and turns the answers into a list of
 * servers. Find opens one socket per address and can block while it waits; during that wait Qt
 * already calls readyRead, which decodes an answer, adds it to m_servers and emits detected. The
 * sockets then stay open, so later answers still arrive through the event loop. Close is the
 * shared reset, and each Find starts with it.
 */
#include "discovery/ckpfmdetector.h"

#include <QByteArray>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <QtDebug>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {
const QByteArray kRequest("0002", 4);
constexpr int kMinimumAnswer = 4;

// The pointer is cut to its low 32 bits to fit the %08X of traceLine, so on 64-bit systems it is a
// log tag and not a full address.
unsigned addressValue(const void* object)
{
    return static_cast<unsigned>(reinterpret_cast<quintptr>(object));
}
} // namespace

CKpFMDetector::CKpFMDetector(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
    qDebug().noquote() << traceLine(this, "CKpFMDetector()");
}

CKpFMDetector::~CKpFMDetector()
{
    Close();
    qDebug().noquote() << traceLine(this, "~CKpFMDetector()");
}

QString CKpFMDetector::traceLine(const void* object, const char* function) const
{
    return QString::asprintf("CKpFMDetector(0x%08X) : function ~ [%-24s]", addressValue(object), function);
}

int CKpFMDetector::Find(int port, int timeout)
{
    Close();
    int result = -1;
    // Checked before the cast to quint16 below, where 65536 would become 0.
    if (port <= 0 || port > 65535)
        return result;

    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress& address : addresses) {
        if (address.isNull() || address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        auto* socket = new QUdpSocket();
        if (!socket->bind(address, 0)) {
            qDebug().noquote() << traceLine(socket, "Find()") + QStringLiteral(" - bind error");
            delete socket;
            continue;
        }
        m_sockets.append(socket);
        connect(socket, &QAbstractSocket::errorOccurred, this, &CKpFMDetector::error);
        connect(socket, &QIODevice::readyRead, this, &CKpFMDetector::readyRead);
        connect(socket, &QIODevice::bytesWritten, this, &CKpFMDetector::bytesWritten);

        if (socket->writeDatagram(kRequest, QHostAddress(QHostAddress::Broadcast), static_cast<quint16>(port)) == -1)
            continue;
        // The wait applies per address, and the loop goes on after a success so that the other
        // networks are asked too: three addresses at 1000 ms can block for about three seconds.
        if (timeout <= 0 || socket->waitForReadyRead(timeout))
            result = 0;
    }
    return result;
}

// Each Find drops the results of the one before, so on success the list holds answers to the last
// port tried only. An empty port list returns before Close and leaves earlier results in place;
// foundPort may be null and is untouched on failure.
int CKpFMDetector::FindOnPorts(const QList<int>& ports, int* foundPort, int timeout)
{
    if (ports.isEmpty())
        return -1;
    Close();
    int result = -1;
    for (int port : ports) {
        result = Find(port, timeout);
        if (result == 0) {
            if (foundPort)
                *foundPort = port;
            break;
        }
    }
    return result;
}

void CKpFMDetector::Close()
{
    // The member list is emptied first, and each socket's signals are cut before it is closed, so
    // closing does not call back into this object.
    const QList<QUdpSocket*> sockets = m_sockets;
    m_sockets.clear();
    for (QUdpSocket* socket : sockets) {
        socket->disconnect(this);
        if (socket->isValid()) {
            if (socket->state() == QAbstractSocket::BoundState)
                socket->abort();
            socket->close();
        }
        delete socket;
    }
    m_servers.clear();
}

QString CKpFMDetector::hostNameOf(const QHostAddress& address)
{
    bool ok = false;
    const quint32 ipv4 = address.toIPv4Address(&ok);
    if (!ok)
        return QString();
    sockaddr_in socketAddress {};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr.s_addr = htonl(ipv4);
    char host[512] = {0};
    // NI_NAMEREQD: an address without a name gives no numeric text.
    const int rc = getnameinfo(reinterpret_cast<const sockaddr*>(&socketAddress), sizeof(socketAddress), host,
                               sizeof(host), nullptr, 0, NI_NOFQDN | NI_NAMEREQD);
    if (rc != 0)
        return QString();
    return QString::fromLocal8Bit(host);
}

void CKpFMDetector::readyRead()
{
    auto* socket = qobject_cast<QUdpSocket*>(sender());
    if (!socket)
        return;
    const qint64 size = socket->pendingDatagramSize();
    if (size <= 0)
        return;
    QByteArray datagram(static_cast<int>(size), '\0');
    QHostAddress from;
    quint16 fromPort = 0;
    const qint64 read = socket->readDatagram(datagram.data(), size, &from, &fromPort);
    if (read < kMinimumAnswer)
        return;

    SDetectedServer server;
    const auto* bytes = reinterpret_cast<const unsigned char*>(datagram.constData());
    // Byte 0 is tested first, so it wins when both are 1. The answer 00 01 1F 90 means HTTPS on
    // 0x1F90, port 8080.
    if (bytes[0] == 1) {
        server.isHttps = false;
        server.port = fromPort;
    } else if (bytes[1] == 1) {
        server.isHttps = true;
        server.port = static_cast<quint16>((bytes[2] << 8) | bytes[3]);
    } else {
        return;
    }
    bool ok = false;
    // An IPv4 sender reported in IPv6-mapped form becomes plain IPv4, so one host compares equal
    // in both forms.
    server.address = QHostAddress(from.toIPv4Address(&ok));
    if (!ok)
        server.address = from;
    server.hostName = hostNameOf(server.address);
    if (!m_servers.contains(server))
        m_servers.append(server);
    // Emitted for a repeated answer too. It runs inside the socket's own signal, so a directly
    // connected slot must not call Close or Find, which would delete that socket.
    emit detected();
}

void CKpFMDetector::error(QAbstractSocket::SocketError socketError)
{
    qDebug().noquote() << traceLine(this, "error()")
                              + QString::asprintf(" - (signal) error code(%d)", static_cast<int>(socketError));
}

void CKpFMDetector::bytesWritten(qint64 bytes)
{
    Q_UNUSED(bytes)
}
