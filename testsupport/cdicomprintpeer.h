#pragma once
// A scripted print provider on loopback (Basic Grayscale Print Management) for
// one association, on its own thread: the printer answers with a chosen status,
// the film box print action with a chosen DIMSE status; every request is recorded.

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <thread>

class CDicomPrintPeer
{
public:
    CDicomPrintPeer();
    ~CDicomPrintPeer();

    bool start(const QString& printerStatus, quint16 actionStatus = 0);
    quint16 port() const { return m_port; }
    // Waits for the association to end (bounded) and stops listening.
    void wait();
    // One line per request: "N-GET", "N-CREATE <class UID>", "N-SET", "N-ACTION", "N-DELETE <class UID>".
    QStringList requests() const;
    // Tags "(gggg,eeee)" of the last film box the peer was asked to create.
    QStringList filmBoxTags() const;

private:
    class CPeer;
    std::unique_ptr<CPeer> m_peer;
    std::thread m_thread;
    quint16 m_port = 0;
};
