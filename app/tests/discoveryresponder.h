#pragma once
// A stand-in for the servers that answer the discovery request: listens on
// the search port in its own thread, keeps every request it receives and
// answers each with the configured replies, each from its own source
// address and port. Used only on loopback inside a private network namespace.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QThread>
#include <QUdpSocket>

#include <atomic>

class CDiscoveryResponder : public QThread
{
    Q_OBJECT
public:
    struct SReply
    {
        QHostAddress from;
        quint16 fromPort = 0; // 0: any free port
        QByteArray payload;
    };
    struct SRequest
    {
        QByteArray payload;
        QHostAddress sender;
    };

    CDiscoveryResponder(quint16 searchPort, QList<SReply> replies)
        : m_searchPort(searchPort)
        , m_replies(std::move(replies))
    {
    }
    ~CDiscoveryResponder() override
    {
        stop();
    }

    // Starts listening; false when the search port cannot be bound.
    bool begin()
    {
        start();
        while (!m_ready.load())
            QThread::msleep(1);
        return m_bound.load();
    }
    void stop()
    {
        m_stop = true;
        wait();
    }
    QList<SRequest> requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }
    // The source ports the replies went out from, in reply order.
    QList<quint16> replyPorts() const
    {
        QMutexLocker lock(&m_mutex);
        return m_replyPorts;
    }

protected:
    void run() override
    {
        QUdpSocket listener;
        QList<QUdpSocket*> senders;
        bool bound = listener.bind(QHostAddress::AnyIPv4, m_searchPort, QUdpSocket::ShareAddress);
        for (const SReply& reply : qAsConst(m_replies)) {
            auto* sender = new QUdpSocket();
            bound = sender->bind(reply.from, reply.fromPort) && bound;
            senders.append(sender);
            QMutexLocker lock(&m_mutex);
            m_replyPorts.append(sender->localPort());
        }
        m_bound = bound;
        m_ready = true;
        while (bound && !m_stop.load()) {
            if (!listener.waitForReadyRead(20))
                continue;
            while (listener.hasPendingDatagrams()) {
                QByteArray payload(static_cast<int>(listener.pendingDatagramSize()), '\0');
                QHostAddress from;
                quint16 port = 0;
                listener.readDatagram(payload.data(), payload.size(), &from, &port);
                {
                    QMutexLocker lock(&m_mutex);
                    m_requests.append({payload, from});
                }
                for (int i = 0; i < senders.size(); ++i) {
                    senders.at(i)->writeDatagram(m_replies.at(i).payload, from, port);
                    senders.at(i)->waitForBytesWritten(100);
                }
            }
        }
        qDeleteAll(senders);
    }

private:
    const quint16 m_searchPort;
    const QList<SReply> m_replies;
    mutable QMutex m_mutex;
    QList<SRequest> m_requests;
    QList<quint16> m_replyPorts;
    std::atomic<bool> m_ready {false};
    std::atomic<bool> m_bound {false};
    std::atomic<bool> m_stop {false};
};
