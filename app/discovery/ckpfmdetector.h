#pragma once
// Finds the clinic's servers on the local network: broadcasts the request
// "0002" to the search port from every IPv4 address of this machine and
// collects the answers.
//
// Answer: byte 0 = 1 means HTTP on the answer's source port; otherwise
// byte 1 = 1 means HTTPS on the big-endian port in bytes 2-3. Shorter or
// other answers are dropped.

#include "discovery/sdetectedserver.h"

#include <QAbstractSocket>
#include <QList>
#include <QObject>

class QUdpSocket;

class CKpFMDetector : public QObject
{
    Q_OBJECT
public:
    explicit CKpFMDetector(QObject* parent = nullptr);
    ~CKpFMDetector() override;

    // One search on one port: 0 when the request went out on at least one
    // address and (with a time-out above 0) an answer arrived within it on one
    // of them, else -1. The sockets stay open for later answers.
    int Find(int port, int timeout);
    // Find on each port in turn until one succeeds; that port is written to
    // foundPort. -1 for an empty list or when no port succeeded.
    int FindOnPorts(const QList<int>& ports, int* foundPort, int timeout);
    // Closes and deletes the sockets and drops the collected answers.
    void Close();
    QList<SDetectedServer> GetDetectedServers() const { return m_servers; }

    // Computer name of an IPv4 address without the domain; empty when the
    // address has no name.
    static QString hostNameOf(const QHostAddress& address);

signals:
    void detected();

public slots:
    void error(QAbstractSocket::SocketError socketError);
    void readyRead();
    void bytesWritten(qint64 bytes);

private:
    QString traceLine(const void* object, const char* function) const;

    QList<QUdpSocket*> m_sockets;
    QList<SDetectedServer> m_servers;
};
