#pragma once
// KpDICOMDeadlineLayer: the transport layer of the client's associations. Its
// connections end every read and write at a deadline the client sets for one
// whole exchange (negotiation, a response, the release), so a peer that
// trickles or stalls holds an exchange no longer than its time-out in all;
// the toolkit's own time-outs bound each read alone.

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmnet/dcmlayer.h>

#include <chrono>
#include <memory>

class KpDICOMDeadlineLayer : public DcmTransportLayer
{
public:
    KpDICOMDeadlineLayer();
    ~KpDICOMDeadlineLayer() override;

    DcmTransportConnection* createConnection(DcmNativeSocketType openSocket, OFBool useSecureLayer) override;

    // The exchange starting now ends after that many seconds; counts afresh
    // what it received.
    void start(unsigned int seconds);
    // No deadline: each read and write is bounded by the socket's time-outs.
    void clear();
    // Whether anything arrived since start().
    bool received() const;
    // Whether a read or write ended at the deadline since start().
    bool expired() const;

    struct SState;

private:
    std::shared_ptr<SState> m_state;
};
