#pragma once
// A storage provider on loopback that answers every C-STORE and C-ECHO with a
// chosen DIMSE status (for example a warning), stores optionally late, for one
// association, on its own thread.

#include <QtGlobal>

#include <memory>
#include <thread>

class CDicomStatusPeer
{
public:
    CDicomStatusPeer();
    ~CDicomStatusPeer();

    // Listens on a free loopback port for SOP class `sopClass` in the uncompressed syntaxes;
    // each answer goes out `delayMs` after the data set has arrived.
    bool start(quint16 status, const char* sopClass, int delayMs = 0);
    quint16 port() const { return m_port; }
    // Waits for the association to end (bounded) and stops listening.
    void wait();

private:
    class CPeer;
    std::unique_ptr<CPeer> m_peer;
    std::thread m_thread;
    quint16 m_port = 0;
};
