#pragma once
// A DICOM peer on loopback that speaks the upper layer by hand, for one
// association on its own thread: it accepts every proposed presentation
// context, reads the client's request (command and data set) and then answers
// the way it was told, right or wrong: another response type, another message
// id, or a response that trickles in a byte at a time or stops half sent; or it
// trickles its acceptance of the association or its release.

#include <QtGlobal>

#include <atomic>
#include <thread>

class CDicomRawPeer
{
public:
    enum class EAnswer {
        Right,            // the request's own response, status 0
        EchoResponse,     // a C-ECHO-RSP, status 0
        CreateResponse,   // an N-CREATE-RSP, status 0
        OtherMessageId,   // the right response type, to the request's id + 7
        Trickle,          // a P-DATA header, then one byte each trickleMs
        HalfSent,         // half of the right response, then silence
        TrickleAcceptance, // the A-ASSOCIATE-AC a byte each trickleMs, after its first 6
        TrickleRelease,    // the right response, then the A-RELEASE-RP like Trickle
        NestedDataSet,     // the right response with a data set: `amount` sequences inside each other, a Printer Status
        LargeDataSet,      // the right response with a data set of one private element of `amount` MiB
    };

    CDicomRawPeer() = default;
    ~CDicomRawPeer();

    // Listens on a free loopback port; `trickleMs` paces Trickle, `amount`
    // nests NestedDataSet or sizes LargeDataSet.
    bool start(EAnswer answer, int trickleMs = 1000, int amount = 0);
    quint16 port() const { return m_port; }
    // Pauses of trickleMs the client sat through, waiting for the rest of a
    // trickled or half-sent answer, before it went away.
    int pausesWaited() const { return m_pauses; }
    // Waits for the client to go away and stops.
    void wait();

private:
    void serve();

    EAnswer m_answer = EAnswer::Right;
    int m_trickleMs = 1000;
    int m_amount = 0;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<int> m_pauses{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
